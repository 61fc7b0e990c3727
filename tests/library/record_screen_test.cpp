// A small master-data screen made only of a record struct, a table map, a binding declaration
// and its rules, on the schema's own `tolid_machine` table: it adds, edits, navigates, refuses
// bad numbers and deletes on both back-ends.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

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
        auto* grid = new widgets::data_grid;
        grid->setObjectName(QStringLiteral("grid_list"));
        tabs->addTab(entry, QStringLiteral("مشخصات"));
        tabs->addTab(grid, QStringLiteral("ليست"));
        box->addWidget(tabs);
        box->addWidget(record_buttons());
        use_list_tab(tabs, entry, grid, QStringLiteral("number"));
        set_rules(check_machine);
    }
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
    click("m_append");
    // A new record only started is already something the main window must ask about.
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
