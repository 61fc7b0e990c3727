/*
 * Drives a document screen through its buttons, tabs and grids and checks which serial it ends up
 * showing. The test class supplies only the answers of a small store: which serial comes first,
 * last, before or after, and whether one can be loaded. The base class decides when to ask for
 * them and what to do when there is none. Questions to the user are answered from said.answers, so
 * a test fills that list before the action that asks.
 */
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <set>

#include "documents/document_screen.h"
#include "library/scripted_prompts.h"
#include "platform/widgets/data_grid.h"

namespace {

// A document screen over serials held in memory: `stored` can be shown; the navigation answers
// as a restricted user's would (nearest stored serial) or as an unrestricted one's (serial ± 1).
class memory_screen : public documents::document_screen {
public:
    // The entry tab is added first and the list second: tab_shown() and the tests address them as
    // index 0 and 1.
    memory_screen(session_state& s, std::set<qint64> stored, bool restricted)
        : documents::document_screen(s, QString(), QString()), stored_(std::move(stored)), restricted_(restricted) {
        tabs = new QTabWidget(this);
        auto* entry = new QWidget;
        auto* v = new QVBoxLayout(entry);
        number = new QLineEdit(entry);
        number->setObjectName(QStringLiteral("mserial"));
        v->addWidget(number);
        lines = make_grid(entry, QStringLiteral("SSDBGrid1"), {documents::document_column(QStringLiteral("part"), QStringLiteral("كد كالا"))});
        v->addWidget(lines);
        v->addWidget(record_buttons());
        tabs->addTab(entry, QStringLiteral("entry"));
        // Made without a parent; addTab() below hands the grid to the tab widget, which then owns
        // it.
        results = make_list_grid(nullptr, QStringLiteral("SSDBGrid4"), {documents::document_column(QStringLiteral("serial"), QString())});
        tabs->addTab(results, QStringLiteral("list"));
        use_document_tabs(tabs, entry);
        use_search_results(results, QStringLiteral("serial"));
        watch(number);
    }
    bool chk_sanad() override { return true; }
    // Clearing rows would otherwise count as an edit, so it runs inside quietly(); emptying the
    // screen must not lead to a question about unsaved changes.
    void empty_file() override {
        quietly([&] { lines->clear_rows(); });
        number->clear();
    }
    void copy_to_mem() override {}
    bool chk_exist() override { return false; }
    void show(qint64 s) { show_serial(s); }
    // Coming back to the entry tab loads the document chosen in the list, which is how a row
    // picked there gets shown.
    void tab_shown(int index) override {
        if (index == 0) show_chosen(results);
    }

    QTabWidget* tabs;
    QLineEdit* number;
    widgets::data_grid* lines;
    widgets::data_grid* results;

protected:
    std::optional<qint64> first_serial() override {
        return stored_.empty() ? std::nullopt : std::optional<qint64>(*stored_.begin());
    }
    std::optional<qint64> last_serial() override {
        return stored_.empty() ? std::nullopt : std::optional<qint64>(*stored_.rbegin());
    }
    // The unrestricted answer is plain arithmetic and may name a serial that is not stored, so
    // load_serial() has to be able to refuse it. The restricted answer steps back from the first
    // serial not below s: with 1, 2, 3, 5 and s = 5 that is 3. At the first serial there is
    // nothing to step back to, and decrementing begin() would be undefined.
    std::optional<qint64> serial_before(qint64 s) override {
        if (!restricted_) return s - 1;
        auto it = stored_.lower_bound(s);
        if (it == stored_.begin()) return std::nullopt;
        return *--it;
    }
    // upper_bound() skips s itself, so with 1, 2, 3, 5 the restricted answer after 3 is 5, and
    // after 5 there is none.
    std::optional<qint64> serial_after(qint64 s) override {
        if (!restricted_) return s + 1;
        auto it = stored_.upper_bound(s);
        return it == stored_.end() ? std::nullopt : std::optional<qint64>(*it);
    }
    // Refuses before touching any widget, so a failed load leaves the fields and rows as they
    // were. Each document gets one row with its serial in the part, such as P5, which tells the
    // documents apart.
    bool load_serial(qint64 s) override {
        if (!stored_.count(s)) return false;
        number->setText(QString::number(s));
        lines->clear_rows();
        lines->add_row({QStringLiteral("P%1").arg(s)});
        return true;
    }
    void begin_new() override { empty_file(); }
    std::optional<QString> save_record() override { return std::nullopt; }
    void delete_record() override {}
    QString cannot_delete_text() const override { return {}; }
    QString delete_question_text() const override { return QStringLiteral("?"); }

private:
    // Kept sorted by the set, which first_serial(), last_serial() and the bound searches rely on.
    std::set<qint64> stored_;
    bool restricted_;
};

class document_screen_test : public testing::Test {
protected:
    // Declared in the fixture, so it outlives the screens, which are locals of the test bodies and
    // are constructed with it.
    session_state session;
    scripted_prompts said;
};

}  // namespace

TEST_F(document_screen_test, navigation_falls_back_to_the_first_or_last_document_within_reach) {
    // Serial 4 has nothing to show: next from 3 loads the last, previous from 5 the first.
    struct step {
        bool restricted;
        qint64 from;
        const char* button;
        qint64 shown;
    } const steps[] = {
        {false, 3, "m_next", 5}, {false, 5, "m_pre", 1}, {false, 2, "m_next", 3}, {false, 1, "m_pre", 1},
        {false, 5, "m_next", 5}, {true, 3, "m_next", 5}, {true, 5, "m_pre", 3},   {true, 1, "m_pre", 1},
        {true, 2, "m_first", 1}, {true, 2, "m_last", 5},
    };
    // A fresh screen for each step, so no step starts from where the last one ended. Unrestricted,
    // previous from 1 tries 0, fails to load it and stays at 1; restricted, previous from 5 finds
    // 3 directly instead of falling back to 1.
    for (const step& s : steps) {
        memory_screen screen(session, {1, 2, 3, 5}, s.restricted);
        screen.show(s.from);
        screen.button(s.button)->click();
        EXPECT_EQ(screen.shown_serial(), s.shown) << s.button << " from " << s.from << (s.restricted ? " restricted" : "");
    }
    // With nothing stored, neither the wanted serial nor a first or last one can be loaded, so the
    // screen stays empty and next is disabled.
    memory_screen none(session, {}, false);
    none.show(1);
    EXPECT_EQ(none.mode(), record_screen::screen_mode::empty);
    EXPECT_FALSE(none.button("m_next")->isEnabled());
}

TEST_F(document_screen_test, navigation_walks_the_search_results_when_there_are_any) {
    // Serial 20 is stored but left out of the results, so next and last stopping at 12 proves that
    // the results, not the store, set the limits.
    memory_screen screen(session, {5, 9, 12, 20}, false);
    for (qint64 s : {5, 9, 12}) screen.results->add_row({QString::number(s)});
    screen.show(9);
    screen.results->set_current(1, QStringLiteral("serial"));
    // The clicks build on each other on one screen: 9, 12, 12 again at the end, 9, 5, then 12 and
    // 5.
    for (const auto& [button, shown] : std::vector<std::pair<const char*, qint64>>{
             {"m_next", 12}, {"m_next", 12}, {"m_pre", 9}, {"m_pre", 5}, {"m_last", 12}, {"m_first", 5}}) {
        screen.button(button)->click();
        EXPECT_EQ(screen.shown_serial(), shown) << button;
    }
}

TEST_F(document_screen_test, grid_edits_are_unsaved_edits_and_the_screen_own_writes_are_not) {
    memory_screen screen(session, {1, 2}, false);
    screen.show(1);
    EXPECT_FALSE(screen.has_unsaved_edits());
    // The same set_text() call is made inside and outside quietly(); only the second may count as
    // an edit.
    screen.quietly([&] { screen.lines->set_text(0, QStringLiteral("part"), QStringLiteral("computed")); });
    EXPECT_FALSE(screen.has_unsaved_edits());
    screen.lines->set_text(0, QStringLiteral("part"), QStringLiteral("typed"));
    EXPECT_TRUE(screen.has_unsaved_edits());

    // Moving on asks; No keeps the edit on the screen.
    said.answers = {false};
    screen.button("m_next")->click();
    EXPECT_EQ(screen.shown_serial(), 1);
    EXPECT_EQ(screen.lines->text(0, QStringLiteral("part")), QStringLiteral("typed"));
    said.answers = {true};
    screen.button("m_next")->click();
    EXPECT_EQ(screen.shown_serial(), 2);
    // Loading serial 2 rewrites the grid rows, yet the loaded document must start without unsaved
    // edits.
    EXPECT_FALSE(screen.has_unsaved_edits());

    // A removed row counts as well, and closing asks before it is lost.
    screen.lines->remove_row(0);
    EXPECT_TRUE(screen.has_unsaved_edits());
    said.answers = {false};
    EXPECT_FALSE(screen.may_close_at_exit());
}

// Esc in a cell being typed goes to the screen at once, and the entry counts as an unsaved
// edit: closing asks, and No keeps the screen with the cell's entry.
TEST_F(document_screen_test, escape_in_a_typed_cell_reaches_the_screen_which_asks_before_closing) {
    // Installed on the screen, not on the cell editor, so it counts only an Esc that travels up
    // from the cell. Returning true ends the key there, before the screen itself acts on it.
    struct escape_counter : QObject {
        int seen = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape) return false;
            ++seen;
            return true;
        }
    };
    // The untyped round shows that merely opening a cell editor is no edit.
    for (const bool typed : {true, false}) {
        memory_screen screen(session, {1}, false);
        screen.show(1);
        escape_counter esc_seen;
        screen.installEventFilter(&esc_seen);
        screen.lines->set_current(0, QStringLiteral("part"));
        screen.lines->edit(screen.lines->currentIndex());
        auto* editor = qobject_cast<QLineEdit*>(screen.lines->indexWidget(screen.lines->currentIndex()));
        ASSERT_NE(editor, nullptr);
        if (typed) editor->setText(QStringLiteral("P9"));
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &esc);
        EXPECT_EQ(esc_seen.seen, 1) << typed;
        EXPECT_EQ(screen.has_unsaved_edits(), typed);
        if (!typed) continue;
        said.answers = {false};
        EXPECT_FALSE(screen.may_close_at_exit());
        // An empty list means the scripted No was used up, so the question really was asked.
        EXPECT_EQ(said.answers.size(), 0u);
        // The same editor must still be open: a closed and reopened one would have lost the typed
        // entry.
        ASSERT_EQ(screen.lines->indexWidget(screen.lines->currentIndex()), editor);
        EXPECT_EQ(editor->text(), QStringLiteral("P9"));
    }
}

TEST_F(document_screen_test, only_the_entry_tab_opens_while_nothing_stored_is_shown) {
    memory_screen screen(session, {1}, false);
    EXPECT_FALSE(screen.tabs->isTabEnabled(1));
    screen.show(1);
    EXPECT_TRUE(screen.tabs->isTabEnabled(1));
    screen.tabs->setCurrentIndex(1);
    // Starting a new document leaves nothing stored on the screen, so the list tab closes again
    // and the shown serial is 0.
    screen.button("m_append")->click();
    EXPECT_EQ(screen.tabs->currentIndex(), 0);
    EXPECT_FALSE(screen.tabs->isTabEnabled(1));
    EXPECT_EQ(screen.shown_serial(), 0);
}

TEST_F(document_screen_test, back_on_the_entry_tab_the_chosen_document_is_shown_once_edits_may_go) {
    struct step {
        bool edited;
        bool answer;
        qint64 shown;
        int questions;
    } const steps[] = {{false, false, 9, 0}, {true, false, 5, 1}, {true, true, 9, 1}};
    // The unedited step has a No scripted as well, but must show 9 without asking.
    for (const step& s : steps) {
        memory_screen screen(session, {5, 9}, false);
        for (qint64 serial : {5, 9}) screen.results->add_row({QString::number(serial)});
        screen.show(5);
        if (s.edited) {
            // Typed as the user does: insert() is an edit, setText() is the screen's own write.
            screen.number->selectAll();
            // Replaces the selected 5, so the field reads exactly what the check after a No
            // expects.
            screen.number->insert(QStringLiteral("typed"));
        }
        // The prompts are shared by all steps, so the questions of the step before are dropped to
        // keep the count per step.
        said.questions.clear();
        said.answers = {s.answer};
        // The list tab has to be opened first, because setting the index a tab widget already has
        // signals no change.
        screen.tabs->setCurrentIndex(1);
        screen.results->set_current(1, QStringLiteral("serial"));
        screen.tabs->setCurrentIndex(0);
        EXPECT_EQ(screen.shown_serial(), s.shown) << s.edited << s.answer;
        EXPECT_EQ(said.questions.size(), s.questions);
        if (!s.answer && s.edited) {
            EXPECT_EQ(screen.number->text(), QStringLiteral("typed"));
        }
    }
}
