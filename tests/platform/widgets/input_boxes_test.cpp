#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <stdexcept>

#include "platform/widgets/amount_edit.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/input_rules.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/line_box.h"
#include "platform/widgets/widget_messages.h"
#include "platform/widgets/widgets_style.h"
#include "typing.h"

using namespace widgets;

TEST(widgets_amount_edit, groups_thousands_while_typing_and_maps_persian_digits) {
    struct row {
        const char* typed;
        int decimals;
        const char* shown;
        qint64 amount;
    };
    const struct row_beeps {
        const char* typed;
        int beeps;
    } beeped[] = {{"12a3-4", 2}, {"1234.5", 1}, {"۵۰۰۰", 0}, {"12abc۳۴", 3}};
    int beeps = 0;
    set_beep_hook([&] { ++beeps; });
    for (const row_beeps& b : beeped) {
        amount_edit e;
        beeps = 0;
        type_text(&e, QString::fromUtf8(b.typed));
        EXPECT_EQ(beeps, b.beeps) << b.typed;  // each refused key is said once, by a beep
    }
    set_beep_hook({});
    const row cases[] = {
        {"1250000", 0, "1,250,000", 1250000},
        {"۵۰۰۰", 0, "5,000", 5000},
        {"12abc۳۴", 0, "1,234", 1234},
        {"۱۲۵۰۰۰۰", 0, "1,250,000", 1250000},  // Persian digits
        {"١٢٣٤", 0, "1,234", 1234},            // Arabic-Indic digits
        {"12a3-4", 0, "1,234", 1234},          // other characters are dropped
        {"1234.5", 0, "12,345", 12345},        // no decimal point in whole rials
        {"1234.567", 2, "1,234.56", 1234},     // at most the allowed places
        {"007", 0, "7", 7},
    };
    for (const row& c : cases) {
        amount_edit e;
        e.set_decimals(c.decimals);
        type_text(&e, QString::fromUtf8(c.typed));
        EXPECT_EQ(e.text(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(e.amount(), c.amount) << c.typed;
    }
    amount_edit e;
    e.set_decimals(2);
    e.set_number(1234.5);
    EXPECT_EQ(e.text(), QStringLiteral("1,234.5"));
    EXPECT_DOUBLE_EQ(e.number(), 1234.5);
    e.set_amount(0);
    EXPECT_EQ(e.plain_text(), QStringLiteral("0"));
}

TEST(widgets_amount_edit, cursor_stays_behind_the_same_digit_when_grouping_changes) {
    amount_edit e;
    type_text(&e, QStringLiteral("123456"));
    ASSERT_EQ(e.text(), QStringLiteral("123,456"));
    e.setCursorPosition(1);  // after "1"
    type_text(&e, QStringLiteral("9"));
    EXPECT_EQ(e.text(), QStringLiteral("1,923,456"));
    EXPECT_EQ(e.cursorPosition(), 3);  // after "1,9"
}

TEST(widgets_jalali_date_edit, holds_the_masked_ten_character_text) {
    jalali_date_edit d;
    EXPECT_EQ(d.date_text(), QStringLiteral("    /  /  "));
    EXPECT_TRUE(d.is_blank());
    d.setCursorPosition(0);
    type_text(&d, QStringLiteral("۱۴۰۳0512"));
    EXPECT_EQ(d.date_text(), QStringLiteral("1403/05/12"));
    EXPECT_FALSE(d.is_blank());
    d.set_date_text(QStringLiteral("1402/12/29"));
    EXPECT_EQ(d.date_text(), QStringLiteral("1402/12/29"));
    d.set_date_text(QStringLiteral("garbage"));
    EXPECT_EQ(d.date_text(), QStringLiteral("    /  /  "));
    d.setCursorPosition(0);
    type_text(&d, QStringLiteral("14xy03"));  // letters never enter a date
    EXPECT_EQ(d.date_text(), QStringLiteral("1403/  /  "));
}

// The focus put into a date box by its screen (New) rather than by Tab: the typed date goes in
// from the mask's first place, and a date already there is replaced.
TEST(widgets_jalali_date_edit, a_date_typed_after_the_screen_put_the_focus_in_goes_in) {
    jalali_date_edit d;
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(&d, &in);
    type_text(&d, QStringLiteral("14051011"));
    EXPECT_EQ(d.date_text(), QStringLiteral("1405/10/11"));
    QApplication::sendEvent(&d, &in);
    type_text(&d, QStringLiteral("14051012"));
    EXPECT_EQ(d.date_text(), QStringLiteral("1405/10/12"));
}

namespace {

// The date rule of the Enter tests: a month beyond 12 or a date typed in part is wrong.
void use_month_rule() {
    jalali_date_edit::set_date_rule([](const QString& date) {
        if (date == QStringLiteral("    /  /  ")) return QString();
        return date.contains(u' ') || date.mid(5, 2).toInt() > 12 ? QStringLiteral("wrong") : QString();
    });
}

// A shown, active dialog of a date box checked when its editing finishes and a default button
// counting its presses, with `typed` typed into the box from its first place.
struct date_dialog {
    QDialog dialog;
    jalali_date_edit* box = new jalali_date_edit(&dialog);
    int pressed = 0;
    explicit date_dialog(const char* typed) {
        auto* layout = new QVBoxLayout(&dialog);
        box->set_check(jalali_date_edit::check::on_finish);
        auto* ok = new QPushButton(QStringLiteral("ok"), &dialog);
        ok->setDefault(true);
        layout->addWidget(box);
        layout->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++pressed; });
        dialog.show();
        dialog.activateWindow();
        for (int i = 0; i < 100 && QApplication::activeWindow() != &dialog; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        box->setFocus();
        box->setCursorPosition(0);
        type_text(box, QString::fromLatin1(typed));
    }
};

}  // namespace

// A box checked when its editing finishes checks a date typed in part on Enter too, and a refused Enter
// stays in the box: the dialog's default button is pressed only for a date that passes.
TEST(widgets_jalali_date_edit, enter_on_a_refused_date_never_reaches_the_default_button) {
    use_month_rule();
    QStringList shown;
    set_message_hook([&](QWidget*, const QString& text) { shown << text; });
    const struct {
        const char* typed;
        bool refused;
    } cases[] = {{"14030", true}, {"1403011", true}, {"14031340", true}, {"14030105", false}};
    for (const auto& c : cases) {
        date_dialog d(c.typed);
        jalali_date_edit* box = d.box;
        shown.clear();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QApplication::processEvents();
        EXPECT_EQ(d.pressed, c.refused ? 0 : 1) << c.typed;
        EXPECT_EQ(shown.size(), c.refused ? 1 : 0) << c.typed;
    }
    set_message_hook({});
    jalali_date_edit::set_date_rule({});
}

// With a real message box, which takes the focus from the box while it shows: a wrong date and
// Enter give one message, never a second one from the box being left by the message.
TEST(widgets_jalali_date_edit, enter_on_a_wrong_date_shows_one_real_message) {
    use_month_rule();
    set_message_hook({});
    int boxes = 0;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!m || m->property("seen").toBool()) return;
        m->setProperty("seen", true);
        ++boxes;
        m->done(QMessageBox::Ok);
    });
    closer.start();
    const struct {
        const char* typed;
        int messages;
    } cases[] = {{"14031340", 1}, {"14030", 1}, {"14030105", 0}};
    for (const auto& c : cases) {
        date_dialog d(c.typed);
        jalali_date_edit* box = d.box;
        boxes = 0;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        for (int i = 0; i < 10; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(boxes, c.messages) << c.typed;
        EXPECT_EQ(d.pressed, c.messages == 0 ? 1 : 0) << c.typed;
    }
    jalali_date_edit::set_date_rule({});
}

// A box checked when its editing finishes holds a typed date until it passes: a date typed in
// part or a wrong one is refused with one message on every leave, not only the first; a good
// date, the empty date and a date the screen put in (typed over by nobody) are left freely.
TEST(widgets_jalali_date_edit, a_typed_date_that_does_not_pass_is_refused_on_every_leave) {
    use_month_rule();
    QStringList shown;
    set_message_hook([&](QWidget*, const QString& text) { shown << text; });
    const struct {
        const char* what;
        const char* typed;  // typed from the first place; null: the screen puts `put` in
        const char* put;
        int messages;       // per leave
    } cases[] = {
        {"typed in part", "14030", nullptr, 1},
        {"a wrong month", "14031340", nullptr, 1},
        {"a good date", "14030105", nullptr, 0},
        {"typed and erased", "", nullptr, 0},
        {"a wrong date put in by the screen", nullptr, "1403/13/40", 0},
    };
    for (const auto& c : cases) {
        date_dialog d(c.typed ? c.typed : "");
        jalali_date_edit* box = d.box;
        if (!c.typed) box->set_date_text(QString::fromLatin1(c.put));
        if (c.typed && !*c.typed) {
            type_text(box, QStringLiteral("1"));
            QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QApplication::sendEvent(box, &back);
        }
        auto* other = new QLineEdit(&d.dialog);
        d.dialog.layout()->addWidget(other);
        other->show();
        for (int leave = 1; leave <= 3; ++leave) {
            shown.clear();
            other->setFocus(Qt::TabFocusReason);
            for (int i = 0; i < 5; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
            EXPECT_EQ(shown.size(), c.messages) << c.what << ", leave " << leave;
            EXPECT_EQ(QApplication::focusWidget() == box, c.messages > 0) << c.what << ", leave " << leave;
            if (c.messages == 0) box->setFocus(Qt::TabFocusReason);
        }
    }
    set_message_hook({});
    jalali_date_edit::set_date_rule({});
}

// A number box of a right-to-left window stands at the left while it has the focus and at the
// right once it is left.
TEST(widgets_input_rules, a_number_box_stands_left_while_focused_and_right_once_left) {
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    auto* box = new QLineEdit(&window);
    align_left_while_focused(box);
    auto side = [box] {
        return QStyle::visualAlignment(box->layoutDirection(), box->alignment()) & (Qt::AlignLeft | Qt::AlignRight);
    };
    EXPECT_EQ(side(), Qt::AlignRight);
    for (const auto& [event, expected] : {std::pair{QEvent::FocusIn, Qt::AlignLeft}, std::pair{QEvent::FocusOut, Qt::AlignRight},
                                          std::pair{QEvent::FocusIn, Qt::AlignLeft}}) {
        QFocusEvent e(event, Qt::TabFocusReason);
        QApplication::sendEvent(box, &e);
        EXPECT_EQ(side(), expected);
    }
}

// A list that drops typed keys changes only by its arrows: a letter never picks the entry it begins.
TEST(widgets_input_rules, a_list_that_drops_typed_keys_moves_by_its_arrows_only) {
    QComboBox box;
    box.addItems({QStringLiteral("فاكتورهاي فروش"), QStringLiteral("پيش فاكتورهاي فروش"), QStringLiteral("برگه هاي خدمات")});
    drop_typed_keys(&box);
    type_text(&box, QStringLiteral("پب"));
    EXPECT_EQ(box.currentIndex(), 0);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&box, &down);
    EXPECT_EQ(box.currentIndex(), 1);
}

TEST(widgets_jalali_date_edit, a_refusing_leave_check_keeps_the_box_from_emitting_left) {
    jalali_date_edit d;
    int left = 0;
    QObject::connect(&d, &masked_edit::left, [&] { ++left; });
    d.set_leave_check([&] { return !d.is_blank(); });
    EXPECT_FALSE(d.leave());
    EXPECT_EQ(left, 0);
    d.set_date_text(QStringLiteral("1403/01/01"));
    EXPECT_TRUE(d.leave());
    EXPECT_EQ(left, 1);
}

TEST(widgets_jalali_date_edit, a_failing_leave_check_lets_the_user_go_and_a_nested_leave_passes) {
    jalali_date_edit d;
    int left = 0;
    QObject::connect(&d, &masked_edit::left, [&] { ++left; });
    d.set_leave_check([]() -> bool { throw std::runtime_error("check failed"); });
    EXPECT_TRUE(d.leave());
    EXPECT_EQ(left, 1);
    bool nested = false;
    d.set_leave_check([&] {
        nested = d.leave();  // the check itself leaves the box again
        return false;
    });
    EXPECT_FALSE(d.leave());
    EXPECT_TRUE(nested);
    EXPECT_EQ(left, 1);  // neither the nested leave nor the refused one emitted left
}

// The wheel turned over a list or spin box that has no focus passes it by (the page under it
// scrolls); a box with the focus, and an open list, take it.
TEST(widgets_input_rules, the_wheel_changes_only_a_focused_box) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* combo = new QComboBox(&window);
    combo->addItems({QStringLiteral("61010001"), QStringLiteral("61010002")});
    auto* editable = new QComboBox(&window);
    editable->setEditable(true);
    auto* spin = new QSpinBox(&window);
    auto* other = new QLineEdit(&window);
    for (QWidget* w : {static_cast<QWidget*>(combo), static_cast<QWidget*>(editable), static_cast<QWidget*>(spin),
                       static_cast<QWidget*>(other)})
        layout->addWidget(w);
    window.show();
    window.activateWindow();
    for (int i = 0; i < 100 && QApplication::activeWindow() != &window; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    QWheelEvent turn(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    const struct {
        QObject* target;
        QWidget* focus;
        bool passes;
    } cases[] = {{combo, other, true},           {editable->lineEdit(), other, true}, {spin, other, true},
                 {other, other, false},          {combo, combo, false},               {spin, spin, false},
                 {editable->lineEdit(), editable, false}};
    for (const auto& c : cases) {
        c.focus->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(wheel_must_pass_by(c.target, &turn), c.passes) << c.target->metaObject()->className();
    }
    // With the rules in place a box takes the focus by a click or Tab, never by the wheel.
    install_input_rules(*qApp);
    QComboBox later(&window);
    later.ensurePolished();
    EXPECT_EQ(later.focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(QApplication::style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation));
    // Alt pressed and released alone reaches the menu bar.
    QMainWindow main;
    main.menuBar()->addMenu(QStringLiteral("خريد و تداركات"))->addAction(QStringLiteral("فاكتور خريد"));
    main.menuBar()->addMenu(QStringLiteral("سازمان فـروش"));
    auto* field = new QLineEdit(&main);
    main.setCentralWidget(field);
    main.show();
    main.activateWindow();
    for (int i = 0; i < 100 && QApplication::activeWindow() != &main; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    field->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(main.menuBar()->activeAction(), nullptr);
    QKeyEvent alt_down(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent alt_up(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(field, &alt_down);
    QApplication::sendEvent(field, &alt_up);
    QApplication::processEvents();
    ASSERT_NE(main.menuBar()->activeAction(), nullptr);
    EXPECT_EQ(main.menuBar()->activeAction()->text(), QStringLiteral("خريد و تداركات"));
    main.menuBar()->setActiveAction(nullptr);

    // Ctrl+Tab inside a page of a tab strip shows the next page with the focus in it, Ctrl+Shift+Tab
    // the one before; a page that cannot be shown is passed over; a grid keeps the keys.
    QWidget doc;
    auto* v = new QVBoxLayout(&doc);
    auto* tabs = new QTabWidget(&doc);
    QLineEdit* fields[3];
    for (int i = 0; i < 3; ++i) {
        auto* page = new QWidget;
        fields[i] = new QLineEdit(page);
        (new QVBoxLayout(page))->addWidget(fields[i]);
        tabs->addTab(page, QString::number(i));
    }
    tabs->setTabEnabled(1, false);
    v->addWidget(tabs);
    doc.show();
    doc.activateWindow();
    for (int i = 0; i < 100 && QApplication::activeWindow() != &doc; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    fields[0]->setFocus();
    QApplication::processEvents();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int page;
    } steps[] = {{Qt::Key_Tab, Qt::ControlModifier, 2},
                 {Qt::Key_Tab, Qt::ControlModifier, 0},
                 {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2}};
    for (const auto& st : steps) {
        QKeyEvent k(QEvent::KeyPress, st.key, st.mods);
        QApplication::sendEvent(QApplication::focusWidget(), &k);
        QApplication::processEvents();
        EXPECT_EQ(tabs->currentIndex(), st.page);
        EXPECT_EQ(QApplication::focusWidget(), fields[st.page]);
    }
}

TEST(widgets_style, persian_font_and_zoom_factors) {
    EXPECT_TRUE(QFontDatabase::families().contains(widgets_style::default_family()));
    EXPECT_DOUBLE_EQ(widgets_style::factor(12), 1.12);
    EXPECT_DOUBLE_EQ(widgets_style::combo_column_factor(12), 0.87);
    EXPECT_FALSE(widgets_style::valid_zoom(30));

    QWidget form;
    form.resize(600, 400);
    auto* grid = new data_grid(&form);
    grid_column c;
    c.name = QStringLiteral("amount");
    c.width = 100;
    grid->set_columns({c});
    grid->set_column_visible(QStringLiteral("amount"), false);
    widgets_style::scale_form(&form, 50);
    EXPECT_EQ(form.width(), 900);
    EXPECT_EQ(grid->column(QStringLiteral("amount")).width, 150);  // hidden columns scale too
    widgets_style::scale_form(&form, 0);
    EXPECT_EQ(form.width(), 900);
}

// Hand-placed controls: positions and sizes are rounded, not cut; a control kept out of sight far
// to the left stays there; a combo box keeps its height and the remarks picture its size.
TEST(widgets_style, hand_placed_controls_move_by_the_position_rule) {
    QWidget form;
    const int far = widgets_style::twips_to_pixels(75000, &form);
    struct placed {
        const char* name;
        bool combo;
        QRect before, after;  // at 12
    };
    const placed cases[] = {
        {"box", false, QRect(10, 21, 104, 9), QRect(11, 24, 116, 10)},  // 11.2, 23.52, 116.48, 10.08
        {"hidden", false, QRect(-far, 5, 50, 20), QRect(-far, 6, 56, 22)},
        {"nearly", false, QRect(-far + 100, 5, 50, 20), QRect(-far + 112, 6, 56, 22)},
        {"list", true, QRect(10, 10, 100, 24), QRect(11, 11, 112, 24)},
        {"attach", false, QRect(10, 10, 100, 24), QRect(11, 11, 100, 24)},
    };
    std::vector<QWidget*> made;
    for (const placed& p : cases) {
        QWidget* w = p.combo ? new QComboBox(&form) : new QWidget(&form);
        w->setObjectName(QLatin1String(p.name));
        w->setGeometry(p.before);
        made.push_back(w);
    }
    widgets_style::scale_form(&form, 12);
    for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i]->geometry(), cases[i].after) << cases[i].name;
}

// A box showing a stored text longer than its own length keeps the cursor where the user types:
// deleting inside the text, while the box is still grown and as it comes back to its own length,
// leaves the cursor in place, so the next keys go where they are typed.
TEST(line_box, the_cursor_stays_where_the_user_types_in_a_grown_box) {
    QLineEdit box;
    widgets::set_typing_length(&box, 12);
    widgets::show_whole(&box, QStringLiteral("12345678901234"));  // 14 characters
    ASSERT_EQ(box.text().size(), 14);
    box.setFocus();
    box.setCursorPosition(1);
    for (const int expect_size : {13, 12}) {
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(&box, &del);
        EXPECT_EQ(box.text().size(), expect_size);
        EXPECT_EQ(box.cursorPosition(), 1) << expect_size;
    }
    EXPECT_EQ(box.maxLength(), 12);
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(&box, &back);
    QKeyEvent five(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    QApplication::sendEvent(&box, &five);
    // "2" and "3" went with the Deletes, "1" with the Backspace, and "5" takes its place.
    EXPECT_EQ(box.text(), QStringLiteral("545678901234"));
}
