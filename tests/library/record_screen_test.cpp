// A small master-data screen made only of a record struct, a table map, a binding declaration
// and its rules, on the schema's own `tolid_machine` table: it adds, edits, navigates, refuses
// bad numbers and deletes on both back-ends.

#include <QApplication>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <map>

#include "library/mapped_record_screen.h"
#include "library/scripted_prompts.h"
#include "platform/widgets/amount_edit.h"
#include "platform/widgets/data_grid.h"
#include "schema_table.h"
#include "test_db.h"
#include "ui_test_support.h"

namespace {

// ---- The screen: these four declarations and the controls are all of it. ----

struct machine {
    QString number;
    QString name;
    QString nafar;
    QString latin;
    QString attach;
    qint64 tolid = 0;
    qint64 tamam = 0;
    record_money money;
    qint64 serial = 0;  // numbered by another screen
};

const table_map<machine>& machine_map() {
    static const auto m = table_map<machine>(QStringLiteral("tolid_machine"))
                              .scope(QStringLiteral("company"))
                              .key(QStringLiteral("number"), &machine::number)
                              .text(QStringLiteral("name"), &machine::name)
                              .text(QStringLiteral("nafar"), &machine::nafar)
                              .text(QStringLiteral("latin"), &machine::latin)
                              .text(QStringLiteral("attach"), &machine::attach)
                              .integer(QStringLiteral("tolid"), &machine::tolid)
                              .integer(QStringLiteral("tamam"), &machine::tamam)
                              .money(QStringLiteral("money"), &machine::money)
                              .integer(QStringLiteral("serial"), &machine::serial, not_owned);
    return m;
}

const field_binding<machine>& machine_fields() {
    static const auto b = field_binding<machine>()
                              .text(QStringLiteral("number"), &machine::number)
                              .text(QStringLiteral("name"), &machine::name)
                              .text(QStringLiteral("nafar"), &machine::nafar)
                              .text(QStringLiteral("latin"), &machine::latin)
                              .text(QStringLiteral("attach"), &machine::attach)
                              .integer(QStringLiteral("tolid"), &machine::tolid, QStringLiteral("###,###"))
                              .integer(QStringLiteral("tamam"), &machine::tamam, QStringLiteral("###,###"))
                              .money(QStringLiteral("money"), &machine::money);
    return b;
}

const QString no_name_text = QStringLiteral(" نام ماشين وارد نشده است . ");
const QString finished_text = QStringLiteral(" توليد تمام شده از ظرفيت بيشتر است ");

void check_machine(const machine& m, bool) {
    if (m.name.trimmed().isEmpty()) throw refusal(no_name_text, QStringLiteral("name"));
    if (m.tamam > m.tolid) throw refusal(finished_text, QStringLiteral("tamam"));
}

class machine_screen : public mapped_record_screen<machine> {
public:
    explicit machine_screen(session_state& s)
        : mapped_record_screen(s, QString(), QString(), machine_map(), machine_fields(), &machine::number,
                               QStringLiteral("number")) {
        setObjectName(QStringLiteral("tolid_machine_screen"));
        auto* box = new QVBoxLayout(this);
        auto* tabs = new QTabWidget(this);
        auto* entry = new QWidget;
        auto* fields = new QVBoxLayout(entry);
        for (const char* name : {"number", "name", "nafar", "latin", "tolid", "tamam"}) {
            auto* e = new QLineEdit(entry);
            e->setObjectName(QString::fromLatin1(name));
            fields->addWidget(e);
            watch(e);
        }
        auto* money = new widgets::amount_edit(entry);
        money->setObjectName(QStringLiteral("money"));
        fields->addWidget(money);
        watch(money);
        auto* attach = new QPlainTextEdit(entry);
        attach->setObjectName(QStringLiteral("attach"));
        fields->addWidget(attach);
        watch(attach);
        // A box the screen does not watch (a note it keeps for itself).
        auto* note = new QLineEdit(entry);
        note->setObjectName(QStringLiteral("note"));
        fields->addWidget(note);
        auto* grid = new widgets::data_grid;
        grid->setObjectName(QStringLiteral("grid_list"));
        tabs->addTab(entry, QStringLiteral("مشخصات"));
        tabs->addTab(grid, QStringLiteral("ليست"));
        box->addWidget(tabs);
        box->addWidget(record_buttons());
        use_list_tab(tabs, entry, grid, QStringLiteral("number"));
        set_rules(check_machine);
    }
    using record_screen::stand_on_shown;
    // A watched control that the screen later takes away again (a replaced tab page).
    QWidget* watched_page() {
        auto* page = new QWidget(this);
        auto* e = new QLineEdit(page);
        watch(page);
        watch(e);
        return page;
    }
};

// ---- The test ----

class record_screen_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped()) return;
        schema_table::create(conn(), QStringLiteral("tolid_machine"));
        schema_table::create(conn(), QStringLiteral("tables_status"));
        session_.conn = &conn();
        session_.company = 1;
        screen_ = std::make_unique<machine_screen>(session_);
        screen_->resize(600, 500);
        screen_->show();
        screen_->activateWindow();
    }
    void TearDown() override {
        screen_.reset();
        backend_test::TearDown();
    }
    void click(const char* button) { screen_->button(button)->click(); }
    QLineEdit* box(const char* name) { return screen_->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    // Types as the user does (textEdited marks the screen dirty).
    void type(const char* name, const QString& text) {
        QLineEdit* b = box(name);
        b->selectAll();
        b->insert(text);
    }
    void add(const QString& number, const QString& name, const QString& tolid, const QString& money) {
        click("m_append");
        type("number", number);
        type("name", name);
        type("tolid", tolid);
        type("money", money);
        click("m_update");
    }
    int rows(const QString& where = QStringLiteral("1 = 1")) {
        return conn().scalar(QStringLiteral("SELECT count(*) FROM tolid_machine WHERE ") + where).toInt();
    }

    scripted_prompts prompts_;
    session_state session_;
    std::unique_ptr<machine_screen> screen_;
};

TEST_P(record_screen_test, adds_records_and_walks_them_in_code_order) {
    screen_->button("m_append")->setFocus();
    click("m_append");
    // New puts the focus in the first field (its code), not on the next button.
    EXPECT_EQ(screen_->focusWidget(), box("number"));
    // A new record with nothing typed closes without a question; anything typed is asked about,
    // even in a box the screen does not watch.
    EXPECT_TRUE(screen_->may_close_at_exit());
    EXPECT_TRUE(prompts_.questions.isEmpty());
    type("note", QStringLiteral("x"));
    EXPECT_TRUE(screen_->has_unsaved_edits());
    EXPECT_TRUE(screen_->may_close_at_exit());
    EXPECT_EQ(prompts_.questions.size(), 1);
    click("m_cancel");
    EXPECT_FALSE(screen_->has_unsaved_edits());

    add(QStringLiteral("M-20"), QStringLiteral("پرس"), QStringLiteral("1,500"),
        QStringLiteral("9,007,199,254,740,993"));
    add(QStringLiteral("M-10"), QStringLiteral("برش"), QStringLiteral("20"), QStringLiteral("0"));
    add(QStringLiteral("M-30"), QStringLiteral("رنگ"), QStringLiteral("30"), QStringLiteral("12"));
    EXPECT_EQ(prompts_.notices.count(QStringLiteral(" ذخيره شد ")), 3);
    EXPECT_TRUE(prompts_.messages.isEmpty()) << prompts_.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rows(QStringLiteral("company = 1")), 3);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT money FROM tolid_machine WHERE number = 'M-20'")).toLongLong(),
              9007199254740993LL);
    EXPECT_EQ(screen_->mode(), record_screen::screen_mode::shown);
    EXPECT_FALSE(screen_->has_unsaved_edits());

    // the list shows every record and the one just saved is current
    widgets::data_grid* list = screen_->list_grid();
    ASSERT_EQ(list->row_count(), 3);
    EXPECT_EQ(list->text(list->current_row(), QStringLiteral("number")), QStringLiteral("M-30"));

    // another company's machine is not walked
    conn().exec(QStringLiteral("INSERT INTO tolid_machine (number, name, company) VALUES ('M-15', 'x', 2)"));
    QStringList walked;
    click("m_first");
    walked << screen_->stored_code();
    for (int i = 0; i < 3; ++i) {
        click("m_next");
        walked << screen_->stored_code();
    }
    EXPECT_EQ(walked, (QStringList{QStringLiteral("M-10"), QStringLiteral("M-20"), QStringLiteral("M-30"),
                                   QStringLiteral("M-30")}));
    click("m_pre");
    EXPECT_EQ(screen_->stored_code(), QStringLiteral("M-20"));
    EXPECT_EQ(box("name")->text(), QStringLiteral("پرس"));
    EXPECT_EQ(box("tolid")->text(), QStringLiteral("1,500"));
    EXPECT_EQ(box("money")->text(), QStringLiteral("9,007,199,254,740,993"));
    EXPECT_TRUE(box("number")->isReadOnly());

    // a code taken already is refused inside the save, nothing written
    add(QStringLiteral("M-10"), QStringLiteral("تكراري"), QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(prompts_.messages.last(), QStringLiteral(" كد قبلا ثبت شده است .... لطفا تصحيح بفرماييد "));
    EXPECT_EQ(screen_->focusWidget(), box("number"));
    EXPECT_TRUE(screen_->adding());
    EXPECT_EQ(rows(QStringLiteral("number = 'M-10'")), 1);
}

TEST_P(record_screen_test, edits_only_owned_columns_and_never_drops_them_silently) {
    add(QStringLiteral("A"), QStringLiteral("پرس"), QStringLiteral("100"), QStringLiteral("5000"));
    add(QStringLiteral("B"), QStringLiteral("برش"), QStringLiteral("200"), QStringLiteral("6000"));
    conn().exec(QStringLiteral("UPDATE tolid_machine SET serial = 7 WHERE number = 'A'"));

    click("m_first");
    type("name", QStringLiteral("پرس بزرگ"));
    EXPECT_TRUE(screen_->has_unsaved_edits());
    // moving on asks first; No keeps the edit on the screen
    prompts_.answers = {false};
    click("m_next");
    EXPECT_EQ(screen_->stored_code(), QStringLiteral("A"));
    EXPECT_EQ(box("name")->text(), QStringLiteral("پرس بزرگ"));
    EXPECT_EQ(prompts_.questions.size(), 1);

    // a list double click asks the same
    screen_->refresh_list();
    prompts_.answers = {false};
    emit screen_->list_grid()->doubleClicked(screen_->list_grid()->model()->index(1, 0));
    EXPECT_EQ(screen_->stored_code(), QStringLiteral("A"));
    EXPECT_EQ(prompts_.questions.size(), 2);

    // so does starting a new record
    prompts_.answers = {false};
    click("m_append");
    EXPECT_FALSE(screen_->adding());
    EXPECT_EQ(box("name")->text(), QStringLiteral("پرس بزرگ"));
    EXPECT_EQ(prompts_.questions.size(), 3);

    type("tamam", QStringLiteral("50"));
    click("m_update");
    EXPECT_TRUE(prompts_.messages.isEmpty()) << prompts_.messages.join(QLatin1Char('|')).toStdString();
    const auto stored = machine_map().find(conn(), {1, QStringLiteral("A")});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, QStringLiteral("پرس بزرگ"));
    EXPECT_EQ(stored->tamam, 50);
    EXPECT_EQ(stored->serial, 7) << "a column of another screen is kept";
    EXPECT_EQ(rows(), 2);

    // with nothing edited the list opens a record at once, on the entry page
    emit screen_->list_grid()->doubleClicked(screen_->list_grid()->model()->index(1, 0));
    EXPECT_EQ(screen_->stored_code(), QStringLiteral("B"));
    EXPECT_EQ(prompts_.questions.size(), 3);
}

TEST_P(record_screen_test, bad_numbers_and_broken_rules_are_refused_with_the_focus_and_nothing_written) {
    add(QStringLiteral("A"), QStringLiteral("پرس"), QStringLiteral("100"), QStringLiteral("5000"));
    struct row {
        const char* box;
        const char* typed;
        QString message;
    };
    const row cases[] = {
        {"tolid", "12ab", QStringLiteral("«12ab» عدد معتبري نيست ..... لطفا مجدد وارد نماييد")},
        {"tolid", "1.5", QStringLiteral("«1.5» بايد عدد صحيح و بدون اعشار باشد")},
        {"tamam", "101", finished_text},
        {"name", "  ", no_name_text},
    };
    for (const row& c : cases) {
        click("m_first");
        type(c.box, QString::fromUtf8(c.typed));
        click("m_update");
        ASSERT_FALSE(prompts_.messages.isEmpty()) << c.box;
        EXPECT_EQ(prompts_.messages.last(), c.message);
        EXPECT_EQ(screen_->focusWidget(), box(c.box)) << c.box;
        EXPECT_TRUE(screen_->has_unsaved_edits()) << "the typed value stays on the screen";
        EXPECT_EQ(box(c.box)->text(), QString::fromUtf8(c.typed));
        prompts_.answers = {true};
        click("m_cancel");
    }
    EXPECT_TRUE(prompts_.errors.isEmpty());
    const auto stored = machine_map().find(conn(), {1, QStringLiteral("A")});
    EXPECT_EQ(stored->tolid, 100);
    EXPECT_EQ(stored->tamam, 0);
    EXPECT_EQ(stored->name, QStringLiteral("پرس"));
}

TEST_P(record_screen_test, deletes_after_the_question_and_shows_the_next_record) {
    add(QStringLiteral("A"), QStringLiteral("پرس"), QStringLiteral("1"), QStringLiteral("1"));
    add(QStringLiteral("B"), QStringLiteral("برش"), QStringLiteral("1"), QStringLiteral("1"));
    click("m_first");
    prompts_.answers = {false};
    click("m_delete");
    EXPECT_EQ(rows(), 2);
    click("m_delete");
    EXPECT_EQ(prompts_.questions.last(), QStringLiteral(" اطلاعات بطور كامل حذف ميگردد ..... ادامه"));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(screen_->stored_code(), QStringLiteral("B"));
    EXPECT_EQ(screen_->list_grid()->row_count(), 1);
    click("m_delete");
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(screen_->mode(), record_screen::screen_mode::empty);
    EXPECT_TRUE(box("name")->text().isEmpty());
    EXPECT_TRUE(prompts_.errors.isEmpty());
}

// Another user's delete of the record just saved and of every other leaves the screen empty, and
// the save ends there: no focus moved, no "saved" over an empty screen.
TEST_P(record_screen_test, a_save_whose_record_is_gone_at_once_ends_on_the_empty_screen) {
    if (kind() == db::backend::sqlite) {
        conn().exec(QStringLiteral("CREATE TRIGGER gone AFTER INSERT ON tolid_machine BEGIN DELETE FROM tolid_machine; END"));
    } else {
        conn().exec(QStringLiteral("CREATE FUNCTION gone() RETURNS trigger LANGUAGE plpgsql AS "
                                   "'BEGIN DELETE FROM tolid_machine; RETURN NULL; END'"));
        conn().exec(QStringLiteral("CREATE TRIGGER gone AFTER INSERT ON tolid_machine FOR EACH STATEMENT EXECUTE FUNCTION gone()"));
    }
    add(QStringLiteral("M-1"), QStringLiteral("پرس"), QStringLiteral("1"), QStringLiteral("0"));
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(screen_->mode(), record_screen::screen_mode::empty);
    EXPECT_TRUE(prompts_.notices.isEmpty()) << prompts_.notices.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts_.errors.isEmpty());
}

// Cancel after New shows the record shown before New; when another user deleted it meanwhile, or
// none was shown, the record the screen's setting names (the first, the last or none); the focus
// goes to New every time.
TEST_P(record_screen_test, cancel_after_new_falls_back_as_the_screen_is_set) {
    using fallback = record_screen::cancel_fallback;
    enum class before { shown, deleted, none };
    struct row {
        fallback when_gone, when_none;
        before situation;
        QString shown;  // '' for the empty screen
    };
    const QString A = QStringLiteral("A"), B = QStringLiteral("B"), C = QStringLiteral("C");
    const row rows[] = {
        {fallback::empty, fallback::empty, before::shown, B},  {fallback::empty, fallback::empty, before::deleted, {}},
        {fallback::empty, fallback::empty, before::none, {}},  {fallback::first, fallback::first, before::shown, B},
        {fallback::first, fallback::first, before::deleted, A}, {fallback::first, fallback::first, before::none, A},
        {fallback::last, fallback::last, before::deleted, C},  {fallback::last, fallback::last, before::none, C},
        {fallback::last, fallback::empty, before::deleted, C},  {fallback::last, fallback::empty, before::none, {}},
    };
    for (const row& r : rows) {
        conn().exec(QStringLiteral("DELETE FROM tolid_machine"));
        for (const QString& code : {A, B, C})
            conn().exec(QStringLiteral("INSERT INTO tolid_machine (number, name, company) VALUES (?, 'x', 1)"), {code});
        screen_->set_cancel_fallback(r.when_gone, r.when_none);
        if (r.situation == before::none) {
            // an empty screen: no record when it stepped, some stored since
            conn().exec(QStringLiteral("DELETE FROM tolid_machine"));
            screen_->show_key(QStringLiteral("Z"));
            for (const QString& code : {A, B, C})
                conn().exec(QStringLiteral("INSERT INTO tolid_machine (number, name, company) VALUES (?, 'x', 1)"),
                            {code});
        } else {
            screen_->show_key(B);
        }
        ASSERT_EQ(screen_->mode() == record_screen::screen_mode::empty, r.situation == before::none);
        click("m_append");
        type("name", QStringLiteral("تايپ شده"));
        if (r.situation == before::deleted) conn().exec(QStringLiteral("DELETE FROM tolid_machine WHERE number = 'B'"));
        click("m_cancel");
        const QString at = QString::number(int(r.when_gone)) + QString::number(int(r.when_none)) +
                           QString::number(int(r.situation));
        EXPECT_EQ(screen_->stored_code(), r.shown) << at.toStdString();
        EXPECT_EQ(screen_->mode(), r.shown.isEmpty() ? record_screen::screen_mode::empty
                                                     : record_screen::screen_mode::shown)
            << at.toStdString();
        EXPECT_FALSE(screen_->has_unsaved_edits()) << at.toStdString();
        EXPECT_EQ(screen_->focusWidget(), screen_->button("m_append")) << at.toStdString();
    }
    EXPECT_TRUE(prompts_.errors.isEmpty()) << prompts_.errors.join(QLatin1Char('|')).toStdString();
}

// The list tab is read again each time it is shown and stands on the record shown; back on the
// entry tab the record chosen in the list is shown. A search result list, while it has rows,
// is what navigation steps through; a listed record deleted meanwhile makes the step fall back
// to the first or last record; a save and a delete run the search again.
TEST_P(record_screen_test, list_and_search_results_follow_the_record_shown) {
    for (const QString& code : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")})
        conn().exec(QStringLiteral("INSERT INTO tolid_machine (number, name, company) VALUES (?, 'x', 1)"), {code});
    auto* tabs = screen_->findChild<QTabWidget*>();
    widgets::data_grid* list = screen_->list_grid();
    screen_->show_key(QStringLiteral("B"));
    tabs->setCurrentIndex(1);
    ASSERT_EQ(list->row_count(), 4);
    EXPECT_EQ(list->text(list->current_row(), QStringLiteral("number")), QStringLiteral("B"));
    conn().exec(QStringLiteral("INSERT INTO tolid_machine (number, name, company) VALUES ('E', 'x', 1)"));
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(list->row_count(), 5) << "read again when shown";
    list->set_current(2, QStringLiteral("number"));
    tabs->setCurrentIndex(0);
    EXPECT_EQ(screen_->stored_code(), QStringLiteral("C")) << "the row chosen in the list";

    // The search found A, C and E.
    widgets::data_grid results;
    results.set_columns({widgets::make_column(QStringLiteral("number"), QStringLiteral("كد"), 60)});
    int searched = 0;
    const auto search = [&] {
        ++searched;
        results.clear_rows();
        for (const char* c : {"A", "C", "E"})
            if (rows(QStringLiteral("number = '%1'").arg(QLatin1String(c))) > 0) results.add_row({QString::fromLatin1(c)});
    };
    search();
    screen_->use_search_results(&results, QStringLiteral("number"), search);
    struct step {
        const char* button;
        const char* gone;  // deleted by another user before the step
        const char* shown;
    };
    const step steps[] = {
        {"m_first", nullptr, "A"}, {"m_next", nullptr, "C"}, {"m_next", nullptr, "E"}, {"m_next", nullptr, "E"},
        {"m_pre", nullptr, "C"},   {"m_last", nullptr, "E"}, {"m_pre", "C", "A"},       {"m_next", "E", "D"},
    };
    for (const step& st : steps) {
        if (st.gone) conn().exec(QStringLiteral("DELETE FROM tolid_machine WHERE number = ?"), {QString::fromLatin1(st.gone)});
        click(st.button);
        EXPECT_EQ(screen_->stored_code(), QString::fromLatin1(st.shown)) << st.button << " " << (st.gone ? st.gone : "");
    }
    // m_pre from E reached C, gone: the first record; m_next from A reached C again, gone: the
    // last record (E is gone too).
    const int before = searched;
    screen_->show_key(QStringLiteral("A"));
    prompts_.answers = {true};
    click("m_delete");
    EXPECT_EQ(searched, before + 1) << "a delete runs the search again";
    EXPECT_EQ(results.row_count(), 0);
    click("m_append");
    type("number", QStringLiteral("F"));
    type("name", QStringLiteral("نو"));
    click("m_update");
    EXPECT_EQ(searched, before + 1) << "an empty result list is not run again";
    EXPECT_TRUE(prompts_.errors.isEmpty()) << prompts_.errors.join(QLatin1Char('|')).toStdString();
}

// A listed record gone meanwhile: by default every step falls back to the first or last record;
// with the setting, first and last leave the screen empty while next and previous still fall
// back. A list standing on a record it does not hold moves, when asked, to its last row (its
// current code below the shown one) or its first.
TEST_P(record_screen_test, a_gone_listed_record_and_a_list_without_the_shown_one) {
    for (const QString& code : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        conn().exec(QStringLiteral("INSERT INTO tolid_machine (number, name, company) VALUES (?, 'x', 1)"), {code});
    using rule = record_screen::gone_listed;
    struct gone_case {
        rule clears;
        const char* button;
        const char* gone;
        const char* shown;  // empty: the screen is empty
    };
    const gone_case cases[] = {{rule::falls_back, "m_first", "A", "B"}, {rule::falls_back, "m_last", "C", "B"},
                               {rule::ends_clear, "m_first", "A", ""},  {rule::ends_clear, "m_last", "C", ""},
                               {rule::ends_clear, "m_next", "C", "B"},  {rule::all_clear, "m_next", "C", ""},
                               {rule::all_clear, "m_last", "C", ""},    {rule::all_clear, "m_pre", "A", ""}};
    for (const gone_case& c : cases) {
        conn().exec(QStringLiteral("DELETE FROM tolid_machine"));
        for (const QString& code : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
            conn().exec(QStringLiteral("INSERT INTO tolid_machine (number, name, company) VALUES (?, 'x', 1)"), {code});
        machine_screen screen(session_);
        widgets::data_grid results;
        results.set_columns({widgets::make_column(QStringLiteral("number"), QStringLiteral("كد"), 60)});
        for (const char* code : {"A", "C"}) results.add_row({QString::fromLatin1(code)});
        screen.use_search_results(&results, QStringLiteral("number"));
        screen.set_gone_listed(c.clears);
        screen.show_key(QStringLiteral("B"));
        results.set_current(0, QStringLiteral("number"));
        conn().exec(QStringLiteral("DELETE FROM tolid_machine WHERE number = ?"), {QString::fromLatin1(c.gone)});
        screen.button(c.button)->click();
        const bool empty = *c.shown == 0;
        EXPECT_EQ(screen.mode() == record_screen::screen_mode::empty, empty) << int(c.clears) << c.button;
        if (!empty) {
            EXPECT_EQ(screen.stored_code(), QString::fromLatin1(c.shown)) << int(c.clears) << c.button;
        }
    }

    machine_screen screen(session_);
    widgets::data_grid list;
    list.set_columns({widgets::make_column(QStringLiteral("number"), QStringLiteral("كد"), 60)});
    for (const char* code : {"A", "C"}) list.add_row({QString::fromLatin1(code)});
    screen.show_key(QStringLiteral("B"));
    using unlisted = record_screen::unlisted_shown;
    struct stand_case {
        int from;
        unlisted end;
        int to;
    };
    for (const stand_case& c :
         {stand_case{0, unlisted::stay, 0}, stand_case{1, unlisted::stay, 1}, stand_case{0, unlisted::last_when_below, 1},
          stand_case{1, unlisted::last_when_below, 0}, stand_case{0, unlisted::last_when_above, 0},
          stand_case{1, unlisted::last_when_above, 1}}) {
        list.set_current(c.from, QStringLiteral("number"));
        screen.stand_on_shown(&list, QStringLiteral("number"), c.end);
        EXPECT_EQ(list.current_row(), c.to) << c.from << int(c.end);
    }
}

// Worked from the keyboard: the screen opens with the focus on New (a press of Space or Enter
// starts a record, where the focus left on the page strip took neither), and Enter on a row of
// the list opens that record as a double click does.
TEST_P(record_screen_test, opens_with_the_focus_on_new_and_enter_opens_a_row_of_the_list) {
    EXPECT_EQ(screen_->focusWidget(), screen_->button("m_append"));
    machine_screen shown(session_);
    shown.show_key(QStringLiteral("none"));
    shown.show();
    EXPECT_EQ(shown.focusWidget(), shown.button("m_append")) << "a screen opened on no new record";

    for (const QString& code : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        conn().exec(QStringLiteral("INSERT INTO tolid_machine (number, name, company) VALUES (?, 'x', 1)"), {code});
    auto* tabs = screen_->findChild<QTabWidget*>();
    widgets::data_grid* list = screen_->list_grid();
    tabs->setCurrentIndex(1);
    ASSERT_EQ(list->row_count(), 3);
    list->set_current(2, QStringLiteral("number"));
    list->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(list, &enter);
    EXPECT_EQ(screen_->stored_code(), QStringLiteral("C"));
    EXPECT_EQ(tabs->currentIndex(), 0);
}

ZAVLIN_BOTH_BACKENDS(record_screen_test);

}  // namespace

// A screen that takes away a control it watches (a tab page replaced after it was built) still
// starts, cancels and saves records: the frame forgets controls that are gone.
TEST_P(record_screen_test, new_after_a_watched_control_was_removed) {
    QWidget* page = screen_->watched_page();
    delete page;
    click("m_append");
    EXPECT_TRUE(screen_->adding());
    EXPECT_TRUE(box("number")->isEnabled());
    click("m_cancel");
    add(QStringLiteral("M-1"), QStringLiteral("پرس"), QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(rows(), 1);
    QWidget* later = screen_->watched_page();
    later->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    click("m_append");
    EXPECT_TRUE(screen_->adding());
}

// ---- A screen over a store of its own: numbered records with lines, built from one description ----

namespace {

struct visit_line {
    QString place;
    QString hours;
};

struct visit {
    int serial = 0;
    QString name;
    QString attach;
    std::vector<visit_line> lines;
};

// The store: numbered visits kept in memory, as a store of its own would keep them.
struct visit_store {
    std::map<int, visit> rows;
    int writes = 0;
    std::optional<QString> used_by;  // the message naming a use of every visit

    record_source<visit> source() {
        const auto text = [](int n) { return n > 0 ? std::optional<QString>(QString::number(n)) : std::nullopt; };
        record_source<visit> s;
        s.first = [this, text] { return text(rows.empty() ? 0 : rows.begin()->first); };
        s.last = [this, text] { return text(rows.empty() ? 0 : rows.rbegin()->first); };
        s.next = [this, text](const QString& after) {
            const auto it = rows.upper_bound(after.toInt());
            return it == rows.end() ? std::nullopt : text(it->first);
        };
        s.previous = [this, text](const QString& before) {
            const auto it = rows.lower_bound(before.toInt());
            return it == rows.begin() ? std::nullopt : text(std::prev(it)->first);
        };
        s.load = [this](const QString& code) -> std::optional<visit> {
            const auto it = rows.find(code.toInt());
            if (it == rows.end()) return std::nullopt;
            return it->second;
        };
        s.code = [](const visit& v) { return QString::number(v.serial); };
        s.save = [this](const visit& v, const visit& shown, bool adding) -> std::optional<QString> {
            if (!adding && !rows.count(shown.serial)) return std::nullopt;
            visit stored = v;
            if (adding) stored.serial = rows.empty() ? 1 : rows.rbegin()->first + 1;
            rows[stored.serial] = stored;
            ++writes;
            return QString::number(stored.serial);
        };
        s.remove = [this](const visit& shown) {
            rows.erase(shown.serial);
            ++writes;
        };
        s.in_use = [this](const visit&) { return used_by; };
        return s;
    }
};

const screen_description<visit>& visit_fields() {
    static const auto d = screen_description<visit>(QStringLiteral("visit"), {})
                              .number(QStringLiteral("mserial"), QStringLiteral("شماره"), &visit::serial,
                                      {.shown_only = true})
                              .line(QStringLiteral("mname"), QStringLiteral("نام"), &visit::name, {.length = 30})
                              .remark(QStringLiteral("mattach"), QStringLiteral("ملاحظات"), &visit::attach);
    return d;
}

const line_description<visit_line>& visit_lines() {
    static const auto d = line_description<visit_line>(QStringLiteral("visit_radif"), {})
                              .text(QStringLiteral("place"), QStringLiteral("محل"), &visit_line::place)
                              .text(QStringLiteral("hours"), QStringLiteral("ساعت"), &visit_line::hours);
    return d;
}

const QString no_place_text = QStringLiteral(" محل وارد نشده است ");

void check_visit(const visit& v, bool) {
    if (v.name.trimmed().isEmpty()) throw refusal(no_name_text, QStringLiteral("mname"));
    if (v.lines.empty()) throw refusal(no_place_text, QStringLiteral("SSDBGrid1"));
}

class visit_screen : public mapped_record_screen<visit> {
public:
    visit_screen(session_state& s, visit_store& store)
        : mapped_record_screen(s, QString(), QString(), visit_fields(), store.source(), QStringLiteral("mname")) {
        auto* form = new QFormLayout;
        visit_fields().build(this, form);
        grid_ = new widgets::data_grid(this);
        grid_->setObjectName(QStringLiteral("SSDBGrid1"));
        bind_lines(grid_, visit_lines(), &visit::lines);
        auto* box = new QVBoxLayout(this);
        box->addLayout(form);
        box->addWidget(grid_);
        box->addWidget(record_buttons());
        watch_fields();
        set_rules(check_visit);
        set_locked_when_empty(true);
        guarded(QStringLiteral("load"), [this] { show_or_empty(last_code()); });
    }
    widgets::data_grid* grid_ = nullptr;
};

class source_screen_test : public ::testing::Test {
protected:
    void SetUp() override {
        screen_ = std::make_unique<visit_screen>(session_, store_);
        screen_->show();
    }
    void click(const char* button) { screen_->button(button)->click(); }
    QLineEdit* box(const char* name) { return screen_->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    void type(const char* name, const QString& text) {
        QLineEdit* b = box(name);
        b->selectAll();
        b->insert(text);
    }
    void add(const QString& name, const QStringList& places) {
        click("m_append");
        type("mname", name);
        for (const QString& p : places) screen_->grid_->add_row({p, QStringLiteral("2")});
        click("m_update");
    }

    scripted_prompts prompts_;
    session_state session_;
    visit_store store_;
    std::unique_ptr<visit_screen> screen_;
};

TEST_F(source_screen_test, saves_numbered_records_with_their_lines_and_walks_them) {
    EXPECT_EQ(screen_->mode(), record_screen::screen_mode::empty);
    EXPECT_FALSE(box("mname")->isEnabled()) << "no record shown: the fields are locked";
    EXPECT_EQ(box("mname")->maxLength(), 30);
    add(QStringLiteral("شمال"), {QStringLiteral("رشت"), QStringLiteral("ساري")});
    add(QStringLiteral("جنوب"), {QStringLiteral("بندر")});
    EXPECT_TRUE(prompts_.messages.isEmpty()) << prompts_.messages.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(store_.rows.size(), 2u);
    EXPECT_EQ(store_.rows[1].lines.size(), 2u);
    EXPECT_EQ(store_.rows[2].lines.at(0).place, QStringLiteral("بندر"));
    EXPECT_EQ(screen_->stored_code(), QStringLiteral("2"));
    EXPECT_EQ(box("mserial")->text(), QStringLiteral("2"));

    click("m_first");
    EXPECT_EQ(box("mname")->text(), QStringLiteral("شمال"));
    ASSERT_EQ(screen_->grid_->row_count(), 2);
    EXPECT_EQ(screen_->grid_->text(1, QStringLiteral("place")), QStringLiteral("ساري"));
    EXPECT_TRUE(box("mname")->isEnabled());
    click("m_next");
    EXPECT_EQ(screen_->stored_code(), QStringLiteral("2"));
    EXPECT_EQ(screen_->grid_->row_count(), 1);

    // The rules see the record as typed, lines included; a refusal writes nothing.
    const int writes = store_.writes;
    screen_->grid_->clear_rows();
    click("m_update");
    EXPECT_EQ(prompts_.messages.last(), no_place_text);
    EXPECT_EQ(store_.writes, writes);
    EXPECT_EQ(store_.rows[2].lines.size(), 1u);
}

TEST_F(source_screen_test, a_record_deleted_meanwhile_is_saved_as_new_only_when_the_user_agrees) {
    add(QStringLiteral("شمال"), {QStringLiteral("رشت")});
    add(QStringLiteral("جنوب"), {QStringLiteral("بندر")});
    click("m_first");
    store_.rows.erase(1);  // another user's delete
    type("mname", QStringLiteral("شمال غربي"));
    prompts_.answers = {false};
    click("m_update");
    ASSERT_EQ(prompts_.questions.size(), 1);
    EXPECT_EQ(prompts_.questions.last(), QStringLiteral(" سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات"
                                                        " روي صفحه به عنوان سند جديد ذخيره گردد ..... ادامه "));
    EXPECT_EQ(store_.rows.size(), 1u);
    EXPECT_EQ(box("mname")->text(), QStringLiteral("شمال غربي")) << "the edit stays on the screen";
    EXPECT_TRUE(screen_->has_unsaved_edits());

    click("m_update");  // yes
    ASSERT_EQ(store_.rows.size(), 2u);
    EXPECT_EQ(store_.rows[3].name, QStringLiteral("شمال غربي"));
    EXPECT_EQ(store_.rows[3].lines.at(0).place, QStringLiteral("رشت"));
    EXPECT_EQ(screen_->stored_code(), QStringLiteral("3"));

    // A record another user changed (still stored) is simply saved, nothing asked.
    store_.rows[3].attach = QStringLiteral("ديگري");
    type("mname", QStringLiteral("شمال"));
    click("m_update");
    EXPECT_EQ(prompts_.questions.size(), 2);
    EXPECT_EQ(store_.rows.size(), 2u);
    EXPECT_EQ(store_.rows[3].name, QStringLiteral("شمال"));
}

TEST_F(source_screen_test, a_used_record_is_not_deleted_and_the_next_one_follows_a_delete) {
    add(QStringLiteral("شمال"), {QStringLiteral("رشت")});
    add(QStringLiteral("جنوب"), {QStringLiteral("بندر")});
    click("m_first");
    store_.used_by = QStringLiteral(" در سند 12 استفاده شده است ");
    click("m_delete");
    EXPECT_EQ(prompts_.messages.last(), *store_.used_by);
    EXPECT_TRUE(prompts_.questions.isEmpty());
    EXPECT_EQ(store_.rows.size(), 2u);

    store_.used_by.reset();
    click("m_delete");
    EXPECT_EQ(store_.rows.size(), 1u);
    EXPECT_EQ(screen_->stored_code(), QStringLiteral("2"));
    EXPECT_EQ(screen_->grid_->text(0, QStringLiteral("place")), QStringLiteral("بندر"));
    click("m_delete");
    EXPECT_TRUE(store_.rows.empty());
    EXPECT_EQ(screen_->mode(), record_screen::screen_mode::empty);
    EXPECT_TRUE(box("mname")->text().isEmpty());
    EXPECT_EQ(screen_->grid_->row_count(), 0);
    EXPECT_TRUE(prompts_.errors.isEmpty());
}

}  // namespace

// A question asked before the write (a record in use) may stop the save, with nothing written
// and the typing left on the screen, or put back a member as it was loaded; it comes after the
// rules.
TEST_F(source_screen_test, a_question_before_the_write_stops_the_save_or_puts_back_what_it_keeps) {
    add(QStringLiteral("شمال"), {QStringLiteral("رشت")});
    bool go_on = false;
    QStringList asked;
    screen_->set_confirm([&](visit& v, const visit& shown) {
        asked << shown.name;
        v.name = shown.name;
        return go_on;
    });
    type("mname", QStringLiteral("جنوب"));
    click("m_update");
    EXPECT_EQ(asked, QStringList{QStringLiteral("شمال")});
    EXPECT_EQ(store_.writes, 1);
    EXPECT_EQ(box("mname")->text(), QStringLiteral("جنوب"));
    EXPECT_TRUE(screen_->has_unsaved_edits());

    go_on = true;
    screen_->grid_->add_row({QStringLiteral("ساري"), QStringLiteral("3")});
    click("m_update");
    EXPECT_EQ(store_.writes, 2);
    EXPECT_EQ(store_.rows[1].name, QStringLiteral("شمال"));
    EXPECT_EQ(store_.rows[1].lines.size(), 2u);
    EXPECT_EQ(box("mname")->text(), QStringLiteral("شمال"));

    asked.clear();
    screen_->grid_->clear_rows();
    click("m_update");
    EXPECT_EQ(prompts_.messages.last(), no_place_text);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(store_.writes, 2);
}

// ---- A screen over a table map whose controls are built from one description ----

namespace {

const screen_description<machine>& machine_description() {
    static const auto d =
        screen_description<machine>(QStringLiteral("tolid_machine"), schema::declared_text_length)
            .line(QStringLiteral("number"), QStringLiteral("شماره"), &machine::number, {.column = QStringLiteral("number")})
            .line(QStringLiteral("name"), QStringLiteral("نام"), &machine::name, {.column = QStringLiteral("name")})
            .number(QStringLiteral("tolid"), QStringLiteral("ظرفيت"), &machine::tolid, {.format = QStringLiteral("###,###")})
            .remark(QStringLiteral("attach"), QStringLiteral("ملاحظات"), &machine::attach,
                    {.column = QStringLiteral("attach")});
    return d;
}

class described_machine_screen : public mapped_record_screen<machine> {
public:
    explicit described_machine_screen(session_state& s)
        : mapped_record_screen(s, QString(), QString(), machine_map(), machine_description(), &machine::number,
                               QStringLiteral("number")) {
        auto* box = new QVBoxLayout(this);
        auto* form = new QFormLayout;
        machine_description().build(this, form);
        box->addLayout(form);
        box->addWidget(record_buttons());
        watch_fields();
        set_rules(check_machine);
    }
};

class described_screen_test : public test_db::backend_test {};

TEST_P(described_screen_test, boxes_take_their_column_length_and_edits_are_watched_and_saved) {
    schema_table::create(conn(), QStringLiteral("tolid_machine"));
    schema_table::create(conn(), QStringLiteral("tables_status"));
    scripted_prompts prompts;
    session_state s;
    s.conn = &conn();
    s.company = 1;
    described_machine_screen screen(s);
    auto* name = screen.findChild<QLineEdit*>(QStringLiteral("name"));
    EXPECT_EQ(name->maxLength(), 50);
    EXPECT_EQ(screen.findChild<QLineEdit*>(QStringLiteral("number"))->maxLength(), 50);
    screen.button("m_append")->click();
    screen.findChild<QLineEdit*>(QStringLiteral("number"))->insert(QStringLiteral("M-1"));
    name->insert(QString(60, QChar(0x0645)));
    screen.findChild<QLineEdit*>(QStringLiteral("tolid"))->insert(QStringLiteral("1,200"));
    auto* attach = screen.findChild<QPlainTextEdit*>(QStringLiteral("attach"));
    attach->setPlainText(QString(1200, QLatin1Char('x')));
    screen.button("m_update")->click();
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(QLatin1Char('|')).toStdString();
    const auto stored = machine_map().find(conn(), {1, QStringLiteral("M-1")});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name.size(), 50);
    EXPECT_EQ(stored->attach.size(), 1000);
    EXPECT_EQ(stored->tolid, 1200);
    // A typed edit counts as unsaved: the description's boxes are watched.
    EXPECT_FALSE(screen.has_unsaved_edits());
    name->selectAll();
    name->insert(QStringLiteral("پرس"));
    EXPECT_TRUE(screen.has_unsaved_edits());
}

ZAVLIN_BOTH_BACKENDS(described_screen_test);

}  // namespace
