/*
 * Runs bodies that throw, or do not, through guarded() and checks its result, where the failure
 * was reported and where the focus went. Constructing a scripted_prompts makes it the active set,
 * so it must exist before guarded() is called; it then records messages, errors and questions
 * instead of opening dialogs. A refusal goes to the messages, and anything else thrown goes to the
 * errors.
 */
#include "library/screen_guard.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "library/refusal.h"
#include "library/scripted_prompts.h"
#include "ui_test_support.h"

namespace {

// A screen with a box on the second page of a tab control.
struct tabbed_screen {
    // Held by value; the tabs, pages and boxes become its children and are deleted with it, so the
    // pointers below own nothing.
    QWidget screen;
    QTabWidget* tabs;
    QLineEdit* first;
    QLineEdit* hidden;
    tabbed_screen() {
        screen.setObjectName(QStringLiteral("sample_screen"));
        auto* box = new QVBoxLayout(&screen);
        tabs = new QTabWidget(&screen);
        box->addWidget(tabs);
        auto* p1 = new QWidget;
        first = new QLineEdit(p1);
        first->setObjectName(QStringLiteral("name"));
        auto* p2 = new QWidget;
        hidden = new QLineEdit(p2);
        hidden->setObjectName(QStringLiteral("price"));
        tabs->addTab(p1, QStringLiteral("1"));
        tabs->addTab(p2, QStringLiteral("2"));
        screen.show();
        screen.activateWindow();
    }
};

TEST(screen_guard, refusal_shows_its_message_and_focuses_its_control_on_a_hidden_page) {
    scripted_prompts p;
    tabbed_screen s;
    // Starting on page 0 is what makes the later index 1 proof that the guard turned the page to
    // reach the control.
    ASSERT_EQ(s.tabs->currentIndex(), 0);
    bool after = false;
    const bool ok = guarded(&s.screen, QStringLiteral("m_update"), [&] {
        throw refusal(QStringLiteral("مبلغ نامعتبر است"), QStringLiteral("price"));
        after = true;
    });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(after);
    EXPECT_EQ(p.messages, QStringList{QStringLiteral("مبلغ نامعتبر است")});
    EXPECT_TRUE(p.errors.isEmpty());
    EXPECT_EQ(s.tabs->currentIndex(), 1);
    EXPECT_EQ(s.screen.focusWidget(), s.hidden);
}

TEST(screen_guard, other_failures_go_to_the_error_handler_with_screen_and_source) {
    scripted_prompts p;
    tabbed_screen s;
    EXPECT_FALSE(guarded(&s.screen, QStringLiteral("m_delete"), [] { throw std::runtime_error("disk"); }));
    // An int is not a std::exception, so the guard has to catch anything thrown, not just that
    // family.
    EXPECT_FALSE(guarded(&s.screen, QStringLiteral("m_next"), [] { throw 42; }));
    EXPECT_EQ(p.errors,
              (QStringList{QStringLiteral("sample_screen.m_delete"), QStringLiteral("sample_screen.m_next")}));
    EXPECT_TRUE(p.messages.isEmpty());
    // A body that finishes gives true and reports nothing: the error count stays at 2.
    EXPECT_TRUE(guarded(&s.screen, QStringLiteral("m_first"), [] {}));
    EXPECT_EQ(p.errors.size(), 2);
}

// A prompts set that itself fails must not let the error out of the handler.
class failing_prompts : public scripted_prompts {
public:
    // Both reporting routes throw, so the refusal and the ordinary failure in the test below each
    // meet a failing handler, with a null screen as well.
    void message(QWidget*, const QString&) override { throw std::runtime_error("dialog"); }
    void error(QWidget*, const std::exception_ptr&, const QString&) override { throw std::runtime_error("log"); }
};

TEST(screen_guard, never_throws_even_when_the_prompts_fail) {
    failing_prompts p;
    EXPECT_FALSE(guarded(nullptr, QStringLiteral("x"), [] { throw refusal(QStringLiteral("no")); }));
    EXPECT_FALSE(guarded(nullptr, QStringLiteral("x"), [] { throw std::logic_error("bad"); }));
}

TEST(screen_guard, the_scripted_set_is_active_only_while_it_lives) {
    user_prompts* before = &active_prompts();
    {
        scripted_prompts p;
        EXPECT_EQ(&active_prompts(), &p);
        // One scripted answer for two questions: the first gets false, and with the list used up
        // the second gets true.
        p.answers = {false};
        EXPECT_FALSE(active_prompts().yes_no(nullptr, QStringLiteral("q1")));
        EXPECT_TRUE(active_prompts().yes_no_big(nullptr, QStringLiteral("q2")));
        active_prompts().message_big(nullptr, QStringLiteral("m"));
        EXPECT_EQ(p.questions, (QStringList{QStringLiteral("q1"), QStringLiteral("q2")}));
        EXPECT_EQ(p.messages, QStringList{QStringLiteral("m")});
    }
    EXPECT_EQ(&active_prompts(), before);
}

}  // namespace
