// The secretary's day registers on SQLite and PostgreSQL: a save replaces only its own kind's
// rows of the day, with the audit row; the daily notes never take the registers' rows with them;
// rows load in the order of their time text with the person's current name; and on the screen a
// month change leaves no day that the emptied grid could be saved over.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <functional>

#include "../library/work_area.h"
#include "../masterdata/masterdata_fixture.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "office/secretary/caller_id_log.h"
#include "office/secretary/caller_id_screen.h"
#include "office/secretary/day_register.h"
#include "office/secretary/phone_book.h"
#include "office/secretary/phone_book_screen.h"
#include "office/secretary/secretary_book.h"
#include "office/secretary/secretary_book_screen.h"
#include "office/secretary/day_register_screen.h"
#include "platform/db/row_set.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/lookup_combo.h"
#include "test_db.h"

using namespace office;

namespace {

// For the Persian literals: they are UTF-8, and fromLatin1 would turn each letter into two wrong
// characters.
QString u(const char* s) {
    return QString::fromUtf8(s);
}

// Dates are kept as text with year, month and day padded to fixed width, so that comparing the
// text also compares the dates.
const QString day = QStringLiteral("1403/07/15");
const rights_guard writer({QStringLiteral("MENU_MONSHI_UPDATEABLE")});

// One table, monshi_rozaneh, holds the rows of every register, and no_sanad tells the kinds apart.
// The fixture gives company 1 a single person, P1; the tests write their own register rows.
class day_register_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // A skip or a fatal failure in the base SetUp ends only that function, so both are asked
        // for before conn() is used.
        if (IsSkipped() || HasFatalFailure()) return;
        masterdata_test::create_tables(conn(), {QStringLiteral("monshi_rozaneh"), QStringLiteral("file_person"),
                                                QStringLiteral("carbar_control"), QStringLiteral("main_setup"),
                                                QStringLiteral("projeh"), QStringLiteral("telephone"),
                                                QStringLiteral("file_person_tel"), QStringLiteral("file_person_member"),
                                                QStringLiteral("list_group"), QStringLiteral("tables_status")});
        // P1 is shown as family, name and form of address joined by blanks, "رضايي علي آقاي", and
        // the tests below compare with that text.
        conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, laghab, no_person, company) VALUES "
                                   "('P1', ?, ?, ?, 1, 1)"),
                    {u("رضايي"), u("علي"), u("آقاي")});
    }
    // Kind 0 stands for a daily note and is stored as NULL in no_sanad. The row gets a typed name
    // but no person code, and the time is fixed at 08:00.
    void add(int kind, const QString& date, const QString& name, int company = 1) {
        conn().exec(QStringLiteral("INSERT INTO monshi_rozaneh (no_sanad, \"date\", \"time\", company, person_name) VALUES "
                                   "(?, ?, '08:00', ?, ?)"),
                    {kind == 0 ? QVariant() : QVariant(kind), date, company, name});
    }
    // The secretary signed in on today, 15 Mehr, in fiscal year 1402, with the register's right.
    void sign_in() {
        // The session is one object shared by the whole program and it keeps a bare pointer to
        // this test's connection. Tests that use it should set conn back to null before they end.
        session_state& s = current_session();
        s.conn = &conn();
        s.company = 1;
        // The fiscal year differs from the year of today, so a screen that opens on 1402/07/15
        // shows that it takes month and day from today but the year from the fiscal year.
        s.fiscal_year = 1402;
        s.today = QStringLiteral("1403/07/15");
        s.user_serial = 7;
        s.user_name = u("منشي");
        s.rights = {QStringLiteral("MENU_MONSHI_UPDATEABLE")};
    }
    // The condition is pasted into the query as it stands, so its "?" marks take the binds in
    // order.
    int rows(const QString& where, const db::binds& b = {}) {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM monshi_rozaneh WHERE ") + where, b).toInt();
    }
};

}  // namespace

TEST_P(day_register_test, a_save_replaces_only_its_own_kind_day_and_company) {
    // Of the six rows added here, this is the only one that matches the saved kind, day and
    // company together. Each of the others differs in one of the three and must survive.
    add(1, day, u("قديمي"));
    add(2, day, u("تماس خروجي"));
    add(5, day, u("بازاريابي"));
    add(1, QStringLiteral("1403/07/16"), u("روز بعد"));
    add(1, day, u("شرکت ديگر"), 2);
    add(0, day, u("يادداشت"));
    std::vector<register_line> lines(3);
    // Saved without the blanks around it, as the search for the bare name below shows.
    lines[0].person_name = u(" جديد ");
    lines[0].time = QStringLiteral("9:30");
    lines[0].result = u("پيگيري");
    lines[1].person_name = QStringLiteral("   ");  // no name: not saved
    // The typed name differs from the name kept for P1, so that loading can show which of the two
    // wins.
    lines[2].person_name = u("علي");
    lines[2].person = QStringLiteral("P1");
    lines[2].time = QStringLiteral("10:00");
    save_register_day(conn(), 1, register_kind::calls_in, day, lines, 7, u("منشي"), writer);
    // Three lines were given and the one with a blank name was dropped, which leaves two.
    EXPECT_EQ(rows(QStringLiteral("no_sanad = 1 AND company = 1 AND \"date\" = ?"), {day}), 2);
    EXPECT_EQ(rows(QStringLiteral("person_name = ?"), {u("قديمي")}), 0);
    for (const char* kept : {"تماس خروجي", "بازاريابي", "روز بعد", "شرکت ديگر", "يادداشت"})
        EXPECT_EQ(rows(QStringLiteral("person_name = ?"), {u(kept)}), 1) << kept;
    // An unset follow-up date is stored as the blank mask and an unset center as empty text. A
    // query that looks for NULL would find neither.
    EXPECT_EQ(rows(QStringLiteral("person_name = ? AND date_next = '    /  /  ' AND center = ''"), {u("جديد")}), 1);
    // Reads a single value without a condition, which works because exactly one save has been made
    // so far. The text joins the user, the register and the date.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT \"attach\" FROM carbar_control")).toString(),
              u(" منشي - تماسهاي تلفني به شركت در تاريخ 1403/07/15"));

    // Loaded by the time text: "10:00" before "9:30"; a coded person shows the current name.
    const auto loaded = load_register_day(conn(), 1, register_kind::calls_in, day);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].time, QStringLiteral("10:00"));
    EXPECT_EQ(loaded[0].person_name, u("رضايي علي آقاي"));
    EXPECT_EQ(loaded[0].no_person, 1);
    // A line without a person code keeps the name that was typed.
    EXPECT_EQ(loaded[1].person_name, u("جديد"));
    EXPECT_EQ(loaded[1].result, u("پيگيري"));

    // The daily notes show every row of the date but replace only the rows without a kind.
    EXPECT_EQ(load_register_day(conn(), 1, register_kind::notes, day).size(), 5u);
    // Saving no lines is a valid save that empties the day. It removes the one note and leaves the
    // other four rows.
    save_register_day(conn(), 1, register_kind::notes, day, {}, 7, u("منشي"), writer);
    EXPECT_EQ(rows(QStringLiteral("no_sanad IS NULL")), 0);
    EXPECT_EQ(rows(QStringLiteral("company = 1 AND \"date\" = ?"), {day}), 4);
    // Every save leaves an audit row, even one that stored no line.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_control")).toInt(), 2);
}

TEST_P(day_register_test, a_save_without_the_right_or_with_a_value_too_long_for_its_column_writes_nothing) {
    add(1, day, u("قديمي"));
    // The pointer to member lets one loop put its text into a different field for each case.
    struct row_case {
        const char* what;
        register_kind kind;
        QString register_line::*member;
        int length;
        bool right;
        const char* message;  // empty: the save goes through
    };
    // The limits are tried from both sides where it matters: a subject of 21 characters is refused
    // and one of 20 is saved. The first case has a text of valid length, so only the missing right
    // can stop it. The notes take a subject of 40 because they do not store that field.
    const row_case cases[] = {
        {"no right", register_kind::calls_in, &register_line::attach, 3, false, "براي انجام اين عمل دسترسي لازم را نداريد"},
        {"subject of 21", register_kind::calls_in, &register_line::result, 21,
         true, "خطا در خط 2\r موضوع بيشتر از 20 حرف است . ثبت امكان پذير نيست "},
        {"time of 6", register_kind::appointments, &register_line::time, 6, true,
         "خطا در خط 2\r ساعت بيشتر از 5 حرف است . ثبت امكان پذير نيست "},
        {"remark of 201", register_kind::visits, &register_line::attach, 201, true,
         "خطا در خط 2\r توضيحات بيشتر از 200 حرف است . ثبت امكان پذير نيست "},
        {"project of 6", register_kind::calls_out, &register_line::projeh, 6, true,
         "خطا در خط 2\r پروژه بيشتر از 5 حرف است . ثبت امكان پذير نيست "},
        {"subject of 20", register_kind::calls_in, &register_line::result, 20, true, ""},
        {"notes keep no subject", register_kind::notes, &register_line::result, 40, true, ""},
    };
    for (const row_case& c : cases) {
        std::vector<register_line> lines(3);
        // A valid line ahead of the faulty one: if lines were written while they were being
        // checked, this name would be left in the table after a refusal.
        lines[0].person_name = u("اول");
        lines[1].person_name = u("دوم");
        lines[1].*c.member = QString(c.length, QLatin1Char('x'));
        // Thirty characters would break the limit of 20 for a subject, so each case that goes
        // through also shows that a nameless line is left out before the check.
        lines[2].result = QString(30, QLatin1Char('x'));  // no name: not saved, not checked
        // Counted anew for each case, since a case that goes through adds an audit row of its own.
        const int audit = conn().scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_control")).toInt();
        const rights_guard rights(c.right ? QSet<QString>{QStringLiteral("MENU_MONSHI_UPDATEABLE")} : QSet<QString>{});
        try {
            save_register_day(conn(), 1, c.kind, day, lines, 7, u("منشي"), rights);
            // Reached only if nothing was thrown, so a case that expects a message fails here.
            EXPECT_STREQ(c.message, "") << c.what;
            // COALESCE turns the NULL of the notes into 0, so that one query serves every kind.
            EXPECT_EQ(rows(QStringLiteral("\"date\" = ? AND person_name = ? AND COALESCE(no_sanad, 0) = ?"),
                           {day, u("دوم"), static_cast<int>(c.kind)}),
                      1)
                << c.what;
        } catch (const refusal& r) {
            EXPECT_EQ(r.message(), u(c.message)) << c.what;
            // Holds only while the refused cases come first: the later case with a subject of 20
            // is a valid save of incoming calls for this day and replaces the old row. A new
            // refused case belongs before it.
            EXPECT_EQ(rows(QStringLiteral("person_name = ?"), {u("قديمي")}), 1) << c.what;
            EXPECT_EQ(rows(QStringLiteral("person_name = ?"), {u("اول")}), 0) << c.what;
            EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_control")).toInt(), audit) << c.what;
        }
    }
}

TEST_P(day_register_test, the_screen_saves_the_chosen_day_and_never_over_a_month_it_left) {
    // Records the messages a screen would show, so that the test can read them afterwards.
    scripted_prompts said;
    session_state& s = current_session();
    sign_in();
    add(1, QStringLiteral("1402/07/15"), u("تماس امروز"));
    conn().exec(QStringLiteral("INSERT INTO projeh (projeh_code, projeh_name, company) VALUES ('101', ?, 1)"), {u("ساختمان")});
    {
        // The screen lives in an inner block, so it is gone before the session loses its rights
        // and its connection.
        day_register_screen screen(*register_screen_of(QStringLiteral("monshi_rozaneh_in")));
        screen.choose_day(15);
        auto* entries = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid2"));
        ASSERT_NE(entries, nullptr);
        ASSERT_EQ(entries->row_count(), 1) << "today's month and day in the fiscal year";
        EXPECT_EQ(screen.label_text(), u("15 مهر"));
        // Of the seven cells only the name and the time are filled; the sixth is the person's code
        // and the seventh the person's kind, as the line for P1 further down shows.
        entries->add_row({u("تماس دوم"), QStringLiteral("11:00"), QString(), QString(), QString(), QString(), QString()});
        EXPECT_TRUE(screen.save());
        // The row loaded with the day and the one just added: the save writes the whole grid back,
        // not only the new line.
        EXPECT_EQ(rows(QStringLiteral("\"date\" = '1402/07/15' AND no_sanad = 1")), 2);

        // A change of month empties the grid and leaves no day chosen. A save that still aimed at
        // the old day would replace its rows with nothing.
        screen.step_month(+1);
        EXPECT_EQ(entries->row_count(), 0);
        EXPECT_FALSE(screen.save());
        // value(0) gives an empty text if no message was recorded, so a missing message fails the
        // comparison instead of stopping the program.
        EXPECT_EQ(said.messages.value(0), u(" لطفا تاريخ را انتخاب نماييد .... ثبت امكان پذير نيست "));
        EXPECT_EQ(rows(QStringLiteral("\"date\" = '1402/07/15' AND no_sanad = 1")), 2) << "the day left keeps its rows";
        // Day 0 stands for a cell without a date, and choosing it leaves nothing to save to.
        screen.choose_day(0);
        EXPECT_FALSE(screen.save());

        // The project cell takes blank, "0" or a code of the company's projects.
        auto* projects = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("projeh_DropDown"));
        ASSERT_NE(projects, nullptr);
        // Clears the messages of the two refused saves, so that the list below holds only those of
        // the project cell.
        said.messages.clear();
        // "1011" and "10" are a longer and a shorter form of the known code 101, so the cell has
        // to compare the whole code and not its beginning.
        for (const auto& [typed, accepted] : {std::pair{"", true}, {"0", true}, {"101", true}, {"1011", false}, {"10", false}})
            EXPECT_EQ(projects->validate(QString::fromLatin1(typed)), accepted) << typed;
        // Exactly two messages are expected, one for each refused value; the accepted values must
        // stay silent.
        EXPECT_EQ(said.messages, QStringList(2, u(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ")));

        // The persons button opens the line's person on the screen of its kind, for a user who
        // holds that screen's right; a line without a code opens nothing.
        QVariant opened_on;
        int opened = 0;
        // A QPointer turns null when its widget is deleted, so the delete below does no harm if
        // the widget is already gone.
        QPointer<QWidget> person_screen;
        screen_registry::add_keyed(QStringLiteral("FILE_real"), [&](QWidget*, const QVariant& key) {
            ++opened;
            opened_on = key;
            person_screen = new QWidget;
            return person_screen.data();
        });
        screen.choose_day(15);
        entries->add_row({u("رضايي علي آقاي"), QStringLiteral("12:00"), QString(), QString(), QString(), QStringLiteral("P1"),
                          QStringLiteral("1")});
        auto* person = screen.findChild<QPushButton*>(QStringLiteral("Mperson"));
        ASSERT_NE(person, nullptr);
        entries->set_current(0, QStringLiteral("person_name"));
        person->click();
        EXPECT_EQ(opened, 0) << "no person code on the line";
        s.rights = {QStringLiteral("MENU_MONSHI_UPDATEABLE")};
        // The last row is the one just added with code P1, so the click below is held back by the
        // missing right and not by a missing code.
        entries->set_current(entries->row_count() - 1, QStringLiteral("person_name"));
        person->click();
        EXPECT_EQ(opened, 0) << "without the natural persons' right";
        // The right is added while the screen is open and the next click already succeeds, so it
        // is looked up at the click and not when the screen is built.
        s.rights << QStringLiteral("MENU_FILE_REAL");
        person->click();
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(opened_on.toString(), QStringLiteral("P1"));
        // The opened screen stays open until closed: a later case would be shown this one.
        delete person_screen.data();
        screen_registry::remove(QStringLiteral("FILE_real"));
    }
    s.rights.clear();
    // Built after the rights were cleared: the register can still be opened, but its save button
    // is disabled.
    day_register_screen readonly(*register_screen_of(QStringLiteral("monshi_gharar")));
    EXPECT_FALSE(readonly.findChild<QPushButton*>(QStringLiteral("m_update"))->isEnabled());
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QLatin1Char('|')).toStdString();
    // The connection ends with this test, so the shared session must not go on pointing to it.
    s.conn = nullptr;
}

TEST_P(day_register_test, opened_in_the_work_area_a_register_starts_on_today_with_its_rows) {
    scripted_prompts said;
    sign_in();
    add(1, QStringLiteral("1402/07/15"), u("تماس امروز"));
    work_area main;
    ASSERT_TRUE(main.active());
    // Created with new and handed to show_form; the test does not delete it but closes it through
    // the work area below.
    auto* screen = new day_register_screen(*register_screen_of(QStringLiteral("monshi_rozaneh_in")));
    show_form(screen);
    // Lets the pending events run, since the row height checked below is set only when the window
    // is activated.
    QApplication::processEvents();
    // No day was chosen by the test, so opening the screen is what picks today and loads its row.
    EXPECT_EQ(screen->label_text(), u("15 مهر"));
    EXPECT_EQ(screen->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid2"))->row_count(), 1);
    // Activated, the calendar's rows are 330 twips high (370 at the zoom factor 25).
    auto* calendar = screen->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    // There are 1440 twips to an inch, so at 96 dots per inch the rows are 330 * 96 / 1440 = 22
    // pixels high.
    EXPECT_EQ(calendar->rowHeight(0), 330 * calendar->logicalDpiY() / 1440);
    // Closes the screen while the session still has its connection; only then is the pointer
    // cleared.
    main.area->closeAllSubWindows();
    current_session().conn = nullptr;
}

TEST_P(day_register_test, caller_id_calls_are_filtered_matched_to_persons_and_numbers_copied_once) {
    // An empty log gives no date at all instead of an empty text.
    EXPECT_FALSE(latest_call_date(conn(), 1).has_value());
    struct call {
        const char *khat, *date, *time, *tel, *situation;
        int delay;
        const char* attach;
        int company;
    } calls[] = {{"L1", "1403/07/10", "09:00:00", "0211", "IN", 125, "مشتري", 1},
                 {"L1", "1403/07/12", "10:00:00", "0212", "OUT", 0, "", 1},
                 {"L2", "1403/07/12", "11:00:00", "0211", "IN", 30, "", 1},
                 {"L9", "1403/07/20", "08:00:00", "0211", "IN", 10, "", 2}};
    for (const call& c : calls)
        conn().exec(QStringLiteral("INSERT INTO telephone (khat, \"date\", \"time\", tel, situation, delay, \"attach\", "
                                   "company) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {u(c.khat), u(c.date), u(c.time), u(c.tel), u(c.situation), c.delay, u(c.attach), c.company});
    // The number 0211 belongs to P1. The calls themselves hold no person and are matched to one
    // through this table.
    conn().exec(QStringLiteral("INSERT INTO file_person_tel (serial, mahal, tel, company, radif) VALUES ('P1', '', '0211', 1, 1)"));
    // Company 2 has a later call, on 1403/07/20, which must not count here.
    EXPECT_EQ(latest_call_date(conn(), 1).value_or(QString()), QStringLiteral("1403/07/12"));
    EXPECT_EQ(caller_id_lines(conn()).size(), 3) << "the lines of every company";

    caller_id_filter f;
    // The period covers every call in the table, company 2's too, so it is the company and not the
    // dates that leaves three of the four.
    f.from = QStringLiteral("1403/07/01");
    f.to = QStringLiteral("1403/07/31");
    db::row_set all = caller_id_calls(conn(), 1, f);
    ASSERT_EQ(all.record_count(), 3);
    all.move_first();
    EXPECT_EQ(all.text(QStringLiteral("time")), QStringLiteral("11:00:00")) << "newest first";
    EXPECT_EQ(all.text(QStringLiteral("person_name")), u("رضايي علي آقاي"));
    all.move_last();
    // The oldest call lasted 125 seconds, which is shown as 2 minutes and 5 seconds.
    EXPECT_EQ(all.integer(QStringLiteral("delay_minute1")), 2);
    EXPECT_EQ(all.integer(QStringLiteral("delay_second1")), 5);

    // The counts come from company 1's three calls, which lasted 125, 0 and 30 seconds. A remark
    // is found by a part of it. "30.5 s" is read as a number despite the text after it, and only
    // the call of 125 seconds reaches it. The upper bound of 30 includes 30 itself, so two calls
    // remain. An empty bound counts as zero and drops nothing.
    struct filter_case {
        const char* what;
        std::function<void(caller_id_filter&)> set;
        int rows;
    } cases[] = {{"person", [](caller_id_filter& x) { x.person = QStringLiteral("P1"); }, 2},
                 {"out", [](caller_id_filter& x) { x.situation = caller_id_situation(u("تماسهاي تلفني از شرکت")); }, 1},
                 {"remark", [](caller_id_filter& x) { x.attach = u("مشت"); }, 1},
                 {"line", [](caller_id_filter& x) { x.khat = QStringLiteral("L2"); }, 1},
                 {"shortest", [](caller_id_filter& x) { x.shortest = leading_number(QStringLiteral("30.5 s")); }, 1},
                 {"longest", [](caller_id_filter& x) { x.longest = 30; }, 2},
                 {"zero bounds", [](caller_id_filter& x) { x.shortest = leading_number(QString()); }, 3},
                 {"other company's line", [](caller_id_filter& x) { x.khat = QStringLiteral("L9"); }, 0}};
    for (const auto& c : cases) {
        // Each case starts from a copy of the plain period, so the filters do not add up from one
        // case to the next.
        caller_id_filter g = f;
        c.set(g);
        EXPECT_EQ(caller_id_calls(conn(), 1, g).record_count(), c.rows) << c.what;
    }

    // The copy needs the rights of both person screens.
    for (const char* only : {"MENU_FILE_REAL", "MENU_FILE_UNREAL"}) {
        try {
            copy_number_to_person(conn(), 1, QStringLiteral("P1"), QStringLiteral("0212"),
                                  rights_guard({QString::fromLatin1(only)}));
            // Reached only if the copy went through with one right alone.
            ADD_FAILURE() << only;
        } catch (const refusal& r) {
            EXPECT_EQ(r.message(), u(" دسترسي به فرم اشخاص نداريد ")) << only;
        }
    }
    // Neither refused attempt may have left the number behind.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM file_person_tel WHERE tel = '0212'")).toInt(), 0);
    const rights_guard persons({QStringLiteral("MENU_FILE_REAL"), QStringLiteral("MENU_FILE_UNREAL")});
    // The blanks around the code and the number are dropped before the copy; the second call
    // without them therefore finds a duplicate.
    EXPECT_EQ(copy_number_to_person(conn(), 1, QStringLiteral(" P1 "), QStringLiteral(" 0212 "), persons), copy_outcome::copied);
    // A number the person already has is reported as an outcome and not thrown as a refusal.
    EXPECT_EQ(copy_number_to_person(conn(), 1, QStringLiteral("P1"), QStringLiteral("0212"), persons), copy_outcome::duplicate);
    // P1 already had a number with radif 1, so the copied one takes the next, 2.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT radif FROM file_person_tel WHERE tel = '0212'")).toInt(), 2);
    caller_id_filter p = f;
    p.person = QStringLiteral("P1");
    // Calls are matched to persons when they are read, so the earlier call from 0212 joins the two
    // from 0211 without any change to the log.
    EXPECT_EQ(caller_id_calls(conn(), 1, p).record_count(), 3) << "the copied number now finds its calls";
}

// The copy panel's person list reads the persons again before each F9 filter, so that a person
// defined while the log is open can be found and chosen.
TEST_P(day_register_test, the_caller_id_copy_list_finds_a_person_added_while_the_log_is_open) {
    sign_in();
    // Opened while P1 is the only person; P9 is inserted afterwards, so a list read once at
    // opening could not contain it.
    caller_id_screen screen;
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, laghab, no_person, company) VALUES "
                               "('P9', ?, '', '', 1, 1)"),
                {u("کاظمي")});
    auto* box = screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_list1"));
    ASSERT_NE(box, nullptr);
    box->setEditText(u("کاظمي"));
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    // Sent to the inner line edit, where typed keys arrive. sendEvent handles the event before it
    // returns and does not take ownership, so the event may live on the stack.
    QApplication::sendEvent(box->lineEdit(), &f9);
    // P1 does not match the typed text, so the new person is the only row left.
    ASSERT_EQ(box->rows().record_count(), 1);
    EXPECT_EQ(box->rows().value_at(0, QStringLiteral("serial")).toString(), QStringLiteral("P9"));
    EXPECT_EQ(box->currentText(), u("کاظمي")) << "the typed text stays";
    box->hidePopup();
    EXPECT_EQ(box->rows().record_count(), 2) << "closing the list shows every person again, the new one too";
}

TEST_P(day_register_test, the_phone_book_lists_filters_and_shows_a_person_whole) {
    // Has no WHERE and so must run before P2 and P3 are inserted, or it would change them too. The
    // blanks around the city and the e-mail address matter further down.
    conn().exec(QStringLiteral("UPDATE file_person SET active = 1, char_name = ?, tabag = ?, city = ' تهران', e_mail = ' a@b.c '"),
                {u("ر"), u("عمده")});
    // An inactive person of company 1, and one without telephone numbers.
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, laghab, no_person, company, active, char_name) "
                               "VALUES ('P2', ?, '', '', 2, 1, 0, ?)"),
                {u("کيميا شرکت"), QStringLiteral("\u06A9")});
    // An active person of company 2, who must not turn up in any list below.
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, laghab, no_person, company, active, char_name) "
                               "VALUES ('P3', ?, '', '', 1, 2, 1, ?)"),
                {u("ديگري"), u("د")});
    conn().exec(QStringLiteral("INSERT INTO file_person_tel (serial, mahal, tel, company, radif) VALUES ('P1', ?, ' 0211 ', 1, 1)"),
                {u("دفتر")});
    conn().exec(QStringLiteral("INSERT INTO file_person_member (serial, radif, company, tel, inner_tel, samat, family, name, "
                               "laghab, sex) VALUES ('P1', 1, 1, '0212', '12', ?, ?, ?, '', ?)"),
                {u("مدير"), u("احمدي"), u("حسن"), u("آقاي")});
    db::row_set all = phone_book_persons(conn(), 1, false);
    ASSERT_EQ(all.record_count(), 2) << "inactive persons too, only the company's";
    all.move_first();
    EXPECT_EQ(all.text(QStringLiteral("name")), u("رضايي علي آقاي"));
    EXPECT_EQ(phone_book_persons(conn(), 1, true).record_count(), 1) << "a filter drops inactive persons";
    EXPECT_EQ(phone_book_persons(conn(), 1, true, u("ديگر")).record_count(), 0);
    // The text is compared with P1's tabag after the blanks around it are dropped.
    EXPECT_EQ(phone_book_persons(conn(), 1, true, u(" عمده ")).record_count(), 1);

    // The first letter is the one picked, the second the one stored. An Arabic kaf picks persons
    // stored with either form of kaf, Persian or Arabic, but an Arabic yeh does not pick the
    // Persian yeh. The entry "همه" picks every letter.
    EXPECT_TRUE(initial_matches(QStringLiteral("\u0643"), QStringLiteral("\u06A9")));
    EXPECT_TRUE(initial_matches(QStringLiteral("\u0643"), QStringLiteral("\u0643")));
    EXPECT_FALSE(initial_matches(QStringLiteral("\u064A"), QStringLiteral("\u06CC")));
    EXPECT_TRUE(initial_matches(u("همه"), u("ب")));
    EXPECT_EQ(phone_book_letters().size(), 34);

    const phone_book_details d = phone_book_person(conn(), 1, QStringLiteral(" P1 "));
    // The city keeps its leading blank while the e-mail address and the telephone number lose
    // theirs, so the fields are not all trimmed alike.
    EXPECT_EQ(d.city, u(" تهران")) << "the city as stored";
    EXPECT_EQ(d.e_mail, QStringLiteral("a@b.c"));
    ASSERT_EQ(d.tels.size(), 1u);
    EXPECT_EQ(d.tels[0], std::make_pair(QStringLiteral("0211"), u("دفتر")));
    ASSERT_EQ(d.staff.size(), 1u);
    // The fields come in the order of the staff grid: number, extension, title, family, name,
    // laghab and sex. The empty laghab still takes its place, hence the two bars in a row.
    EXPECT_EQ(d.staff[0].join(QLatin1Char('|')), u("0212|12|مدير|احمدي|حسن||آقاي"));
    EXPECT_TRUE(phone_book_person(conn(), 1, QStringLiteral("P2")).tels.empty());

    // On the screen a detail longer than its box is shown whole, from its start, and whole under
    // the pointer; the next person's details replace it.
    const QString address = u("خيابان ").repeated(60) + u("پلاك 1");
    conn().exec(QStringLiteral("UPDATE file_person SET address = ? WHERE serial = 'P1'"), {address});
    session_state& s = current_session();
    s.conn = &conn();
    s.company = 1;
    {
        phone_book_screen screen;
        auto* list = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
        auto* shown = screen.findChild<QLineEdit*>(QStringLiteral("maddress"));
        ASSERT_NE(list, nullptr);
        ASSERT_NE(shown, nullptr);
        // The rows are looked up by serial because their order is not what is tested; -1 means not
        // found and is caught before it is used as a row.
        int p1 = -1, p2 = -1;
        for (int r = 0; r < list->row_count(); ++r) {
            if (list->text(r, QStringLiteral("serial")) == QStringLiteral("P1")) p1 = r;
            if (list->text(r, QStringLiteral("serial")) == QStringLiteral("P2")) p2 = r;
        }
        ASSERT_GE(p1, 0);
        ASSERT_GE(p2, 0);
        // Moving the current row is what loads the details; no other call is made.
        list->set_current(p1, QStringLiteral("name"));
        EXPECT_EQ(shown->text(), address);
        EXPECT_EQ(shown->toolTip(), address);
        // A line edit puts its cursor at the end of a text it is given and scrolls there, so the
        // cursor has to be moved back for the start of a long address to show.
        EXPECT_EQ(shown->cursorPosition(), 0);
        list->set_current(p2, QStringLiteral("name"));
        // P2 has no address, so an empty box shows that P1's was cleared and not left standing.
        EXPECT_EQ(shown->text(), QString());
        // The staff's title and form of address offer their suggested values.
        auto* staff = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid3"));
        ASSERT_NE(staff, nullptr);
        const struct {
            const char* column;
            QStringList values;
        } suggested[] = {{"laghab", {u("مهندس"), u("دكتر")}}, {"sex", {u("آقاي"), u("خانم")}}};
        for (const auto& c : suggested) {
            widgets::grid_drop_down* d = staff->drop_down(staff->column_index(QString::fromLatin1(c.column)));
            ASSERT_NE(d, nullptr) << c.column;
            QStringList values;
            for (int r = 0; r < d->rows().record_count(); ++r) values << d->rows().value_at(r, 0).toString();
            // Compares the whole list, so the number and the order of the suggestions count as
            // well.
            EXPECT_EQ(values, c.values) << c.column;
        }
    }
    // Cleared after the block above has ended, so the screen has its connection for as long as it
    // exists.
    s.conn = nullptr;
}

TEST_P(day_register_test, the_book_shows_the_four_registers_of_a_period_with_their_filters) {
    // Without any row there is no period, and the result is empty instead of a pair of blank
    // dates.
    EXPECT_FALSE(register_span(conn(), 1).has_value());
    // P1 is the only person, so no condition is needed; the number turns up below as the mobile of
    // his call.
    conn().exec(QStringLiteral("UPDATE file_person SET mobile = '0912'"));
    struct row {
        int kind;
        const char *date, *time, *person, *name, *result, *attach, *projeh;
    } rows[] = {{1, "1403/07/01", "10:00", "P1", "علي", "پيگيري", "تماس اول", "12"},
                {2, "1403/07/01", "09:00", "", "ناشناس", "", "500", ""},
                {3, "1403/07/03", "08:00", "", "علي محمدي", "جلسه", "50% پيش", ""},
                {4, "1403/07/05", "08:00", "", "مراجعه", "", "", ""},
                {5, "1403/06/30", "08:00", "", "بازاريابي", "", "", ""},
                {0, "1403/07/09", "08:00", "", "يادداشت", "", "", ""}};
    for (const row& r : rows)
        conn().exec(QStringLiteral("INSERT INTO monshi_rozaneh (no_sanad, \"date\", \"time\", company, person, person_name, "
                                   "result, \"attach\", projeh) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?)"),
                    {r.kind == 0 ? QVariant() : QVariant(r.kind), u(r.date), u(r.time), u(r.person), u(r.name), u(r.result),
                     u(r.attach), u(r.projeh)});
    const auto span = register_span(conn(), 1);
    ASSERT_TRUE(span.has_value());
    // Both ends come from rows the book itself does not show: the first date is a marketing
    // contact's and the last a daily note's. The period thus spans every kind.
    EXPECT_EQ(span->first, QStringLiteral("1403/06/30"));
    EXPECT_EQ(span->second, QStringLiteral("1403/07/09"));
    book_filter f;
    f.from = span->first;
    f.to = span->second;
    db::row_set all = secretary_book(conn(), 1, f);
    ASSERT_EQ(all.record_count(), 4) << "no marketing contacts, no daily notes";
    all.move_first();
    // Both rows are of 1403/07/01, and the one at 09:00 was inserted second, so the order comes
    // from the time.
    EXPECT_EQ(all.text(QStringLiteral("time")), QStringLiteral("09:00")) << "by date, then time";
    all.move_next();
    EXPECT_EQ(all.text(QStringLiteral("Situation")), u("تلفن به شرکت"));
    // The register row has no mobile number; it is fetched from the person behind code P1.
    EXPECT_EQ(all.text(QStringLiteral("mobile")), QStringLiteral("0912"));

    // The remarks "500" and "50% پيش" tell a plain percent sign from a wildcard: as a wildcard it
    // would find both. In the same way "ت_اس" would find "تماس" and "ع_ي" would find "علي" if the
    // underscore stood for any letter, so both must give no row.
    struct filter_case {
        const char* what;
        std::function<void(book_filter&)> set;
        int rows;
    } cases[] = {{"picked person", [](book_filter& x) { x.person_code = QStringLiteral("P1"); }, 1},
                 {"typed name", [](book_filter& x) { x.person_text = u("علي"); }, 2},
                 {"appointments", [](book_filter& x) { x.kind = book_kind(u("قرارهاي ملاقات")); }, 1},
                 {"visits", [](book_filter& x) { x.kind = book_kind(u("مراجعات حضوري")); }, 1},
                 {"remark", [](book_filter& x) { x.attach = u("اول"); }, 1},
                 {"a percent sign in a remark stands for itself", [](book_filter& x) { x.attach = u("50%"); }, 1},
                 {"an underscore in a remark stands for itself", [](book_filter& x) { x.attach = u("ت_اس"); }, 0},
                 {"an underscore in a name stands for itself", [](book_filter& x) { x.person_text = u("ع_ي"); }, 0},
                 {"subject", [](book_filter& x) { x.result = u("جلسه"); }, 1},
                 {"project", [](book_filter& x) { x.projeh = QStringLiteral("12"); }, 1},
                 {"empty first date", [](book_filter& x) { x.from = QStringLiteral("    /  /  "); x.to = QStringLiteral("1403/07/01"); }, 2},
                 {"empty last date", [](book_filter& x) { x.to = QStringLiteral("    /  /  "); }, 0}};
    // The two empty dates do not behave alike. With an empty first date the period has no lower
    // end and gives the two rows up to 1403/07/01; with an empty last date nothing is found, not
    // everything from the first date on.
    for (const auto& c : cases) {
        book_filter g = f;
        c.set(g);
        EXPECT_EQ(secretary_book(conn(), 1, g).record_count(), c.rows) << c.what;
    }
}

TEST_P(day_register_test, the_book_screen_prints_the_rows_it_shows_with_its_filters) {
    scripted_prompts said;
    session_state& s = current_session();
    s.conn = &conn();
    s.company = 1;
    s.fiscal_year = 1403;
    s.layout_print_folder.clear();
    add(1, QStringLiteral("1403/07/01"), u("اول"));
    add(3, QStringLiteral("1403/07/02"), u("دوم"));
    add(5, QStringLiteral("1403/07/02"), u("بازاريابي"));
    secretary_book_screen book;
    // Reads the text as a property of a plain widget, so the test does not depend on the class of
    // the date box. The box must be filled on opening, since search() is called without setting
    // any date.
    EXPECT_EQ(book.findChild<QWidget*>(QStringLiteral("mdate1"))->property("text").toString().isEmpty(), false);
    // Fills the grid, and print_book below prints what this search found.
    book.search();
    auto* grid = book.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    // The incoming call and the appointment; the marketing contact is in the period but not in the
    // book.
    ASSERT_EQ(grid->row_count(), 2);
    const report::report_document doc = book.print_book();
    // Gathers the texts of all pages into one list, so the checks do not depend on where the
    // layout puts an item.
    QStringList texts;
    for (const auto& page : doc.pages)
        for (const auto& item : page.items) texts << item.text;
    EXPECT_TRUE(texts.contains(u("دوم")));
    EXPECT_TRUE(texts.contains(u("قرار ملاقات")));
    EXPECT_TRUE(texts.contains(QStringLiteral("1403/07/01")));
    // contains compares whole entries, so the "2" has to be an item of its own and is not found
    // inside a date.
    EXPECT_TRUE(texts.contains(QStringLiteral("2"))) << "lines are numbered";
    EXPECT_FALSE(texts.contains(u("بازاريابي")));
    book.clear();
    EXPECT_EQ(grid->row_count(), 0);
    EXPECT_TRUE(said.errors.isEmpty());
    s.conn = nullptr;
}

// Without this line none of the cases above would run; it starts each of them on both backends.
ZAVLIN_BOTH_BACKENDS(day_register_test);
