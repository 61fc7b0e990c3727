/*
 * Opens the search dialogs modally and checks what they leave in the shared session state, which
 * is both their input and their output: the options are taken from it on opening and written back
 * by ok. show_form() blocks until the dialog closes, so the steps to perform inside must be
 * registered with on_next_modal() beforehand.
 */
#include "library/search_dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "library/session_state.h"
#include "library/show_form.h"
#include "ui_test_support.h"

namespace {

// Gives null for an unknown name, and the callers use the result unchecked.
QCheckBox* box(QWidget* w, const char* name) {
    return w->findChild<QCheckBox*>(QLatin1String(name));
}
void click(QWidget* w, const char* name) {
    w->findChild<QPushButton*>(QLatin1String(name))->click();
}

class search_dialogs_test : public testing::Test {
protected:
    // The session outlives a test, so every search field is put back. search_ok starts at 1, which
    // lets a cancel show itself as 0.
    void SetUp() override {
        session_state& s = current_session();
        s.search_text.clear();
        s.search_ok = 1;
        s.search_option = 0;
        s.search_tarkib = 0;
        // Despite the name, 0 goes with the OR box and 1 with the AND box, as the checks below
        // show.
        s.search_or_flag = 0;
        s.search_form_left = s.search_form_top = 0;
    }
};

TEST_F(search_dialogs_test, first_opening_and_ok) {
    bool fresh = false;
    on_next_modal([&](QWidget* w) {
        fresh = w->pos() == QPoint(0, 0) && box(w, "OR1")->isChecked() && !box(w, "AND1")->isChecked() &&
                !box(w, "TARKIB")->isChecked() && box(w, "SSCheck2")->isChecked() && !box(w, "SSCheck1")->isChecked() &&
                w->findChild<QLineEdit*>(QStringLiteral("Text1"))->text().isEmpty();
        w->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("  علي  'رضا "));
        box(w, "TARKIB")->click();  // combined: AND checked, OR cleared
        box(w, "SSCheck1")->click();
        // Only the left edge is checked in the session; the top, 50, is proved by the position of
        // the next opening.
        w->move(40, 50);
        click(w, "ok");
    });
    find_string d;
    show_form(&d);
    EXPECT_TRUE(fresh);
    // A reference to the live session, so the check after the second dialog sees the new values.
    const session_state& s = current_session();
    EXPECT_EQ(s.search_ok, 1);
    EXPECT_EQ(s.search_text, QStringLiteral("  علي  'رضا "));  // as typed
    EXPECT_EQ(s.search_option, 1);
    EXPECT_EQ(s.search_tarkib, 1);
    EXPECT_EQ(s.search_or_flag, 1);
    EXPECT_EQ(s.search_form_left, 40);

    // the next opening shows the last phrase and options where the last one stood
    bool remembered = false;
    on_next_modal([&](QWidget* w) {
        remembered = w->pos() == QPoint(40, 50) && box(w, "TARKIB")->isChecked() && box(w, "AND1")->isChecked() &&
                     w->findChild<QLabel*>(QStringLiteral("Label1"))->isVisibleTo(w);
        click(w, "anseraf");
    });
    find_string again;
    show_form(&again);
    EXPECT_TRUE(remembered);
    EXPECT_EQ(s.search_ok, 0);
}

TEST_F(search_dialogs_test, escape_changes_nothing_and_cleared_options_mean_and) {
    current_session().search_text = QStringLiteral("x");
    on_next_modal([](QWidget* w) {
        w->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("changed"));
        // 27 is the key code of Esc. Closing this way skips the writing done by ok, so the typed
        // text is lost and search_ok keeps its 1, whereas anseraf sets it to 0.
        close_active_form_on_escape(27);
    });
    filter_string f;
    show_form(&f);
    EXPECT_EQ(current_session().search_ok, 1);
    EXPECT_EQ(current_session().search_text, QStringLiteral("x"));

    on_next_modal([](QWidget* w) {
        // setChecked() emits no clicked signal, so both boxes can be left clear at once. With
        // neither checked, ok stores 1, the AND setting.
        box(w, "OR1")->setChecked(false);
        box(w, "AND1")->setChecked(false);
        click(w, "ok");
    });
    filter_string g;
    show_form(&g);
    EXPECT_EQ(current_session().search_or_flag, 1);
    EXPECT_EQ(current_session().search_tarkib, 0);
}

TEST_F(search_dialogs_test, the_plain_phrase_dialog_always_starts_from_the_first_row) {
    // Both are set to values other than the defaults: ok must replace the option with 2 and leave
    // search_tarkib as it was.
    current_session().search_tarkib = 1;
    current_session().search_option = 1;
    bool shown = false;
    on_next_modal([&shown](QWidget* w) {
        // Its three buttons are shown; the third leaves the dialog as it stands.
        auto* third = w->findChild<QPushButton*>(QStringLiteral("SSDBCommand1"));
        shown = third->isVisible() && w->findChild<QPushButton*>(QStringLiteral("ok"))->isVisible() &&
                w->findChild<QPushButton*>(QStringLiteral("anseraf"))->isVisible();
        third->click();
        shown = shown && w->isVisible();
        click(w, "ok");
    });
    find_string_sale d;
    show_form(&d);
    EXPECT_TRUE(shown);
    EXPECT_EQ(current_session().search_option, 2);
    EXPECT_EQ(current_session().search_tarkib, 1);
}

}  // namespace
