// The secretary's day registers on SQLite and PostgreSQL: a save replaces only its own kind's
// rows of the day, with the audit row; the daily notes never take the registers' rows with them;
// rows load in the order of their time text with the person's current name; and on the screen a
// month change leaves no day that the emptied grid could be saved over.

#include <QApplication>
#include <QPushButton>

#include "../masterdata/masterdata_fixture.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "office/secretary/day_register.h"
#include "office/secretary/day_register_screen.h"
#include "platform/db/row_set.h"
#include "platform/widgets/data_grid.h"
#include "test_db.h"

using namespace office;

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

const QString day = QStringLiteral("1403/07/15");

class day_register_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        masterdata_test::create_tables(conn(), {QStringLiteral("monshi_rozaneh"), QStringLiteral("file_person"),
                                                QStringLiteral("carbar_control"), QStringLiteral("main_setup"),
                                                QStringLiteral("projeh")});
        conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, laghab, no_person, company) VALUES "
                                   "('P1', ?, ?, ?, 1, 1)"),
                    {u("رضايي"), u("علي"), u("آقاي")});
    }
    void add(int kind, const QString& date, const QString& name, int company = 1) {
        conn().exec(QStringLiteral("INSERT INTO monshi_rozaneh (no_sanad, \"date\", \"time\", company, person_name) VALUES "
                                   "(?, ?, '08:00', ?, ?)"),
                    {kind == 0 ? QVariant() : QVariant(kind), date, company, name});
    }
    int rows(const QString& where, const db::binds& b = {}) {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM monshi_rozaneh WHERE ") + where, b).toInt();
    }
};

}  // namespace

TEST_P(day_register_test, a_save_replaces_only_its_own_kind_day_and_company) {
    add(1, day, u("قديمي"));
    add(2, day, u("تماس خروجي"));
    add(5, day, u("بازاريابي"));
    add(1, QStringLiteral("1403/07/16"), u("روز بعد"));
    add(1, day, u("شرکت ديگر"), 2);
    add(0, day, u("يادداشت"));
    std::vector<register_line> lines(3);
    lines[0].person_name = u(" جديد ");
    lines[0].time = QStringLiteral("9:30");
    lines[0].result = u("پيگيري");
    lines[1].person_name = QStringLiteral("   ");  // no name: not saved
    lines[2].person_name = u("علي");
    lines[2].person = QStringLiteral("P1");
    lines[2].time = QStringLiteral("10:00");
    save_register_day(conn(), 1, register_kind::calls_in, day, lines, 7, u("منشي"));
    EXPECT_EQ(rows(QStringLiteral("no_sanad = 1 AND company = 1 AND \"date\" = ?"), {day}), 2);
    EXPECT_EQ(rows(QStringLiteral("person_name = ?"), {u("قديمي")}), 0);
    for (const char* kept : {"تماس خروجي", "بازاريابي", "روز بعد", "شرکت ديگر", "يادداشت"})
        EXPECT_EQ(rows(QStringLiteral("person_name = ?"), {u(kept)}), 1) << kept;
    EXPECT_EQ(rows(QStringLiteral("person_name = ? AND date_next = '    /  /  ' AND center = ''"), {u("جديد")}), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT \"attach\" FROM carbar_control")).toString(),
              u(" منشي - تماسهاي تلفني به شركت در تاريخ 1403/07/15"));

    // Loaded by the time text: "10:00" before "9:30"; a coded person shows the current name.
    const auto loaded = load_register_day(conn(), 1, register_kind::calls_in, day);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].time, QStringLiteral("10:00"));
    EXPECT_EQ(loaded[0].person_name, u("رضايي علي آقاي"));
    EXPECT_EQ(loaded[0].no_person, 1);
    EXPECT_EQ(loaded[1].person_name, u("جديد"));
    EXPECT_EQ(loaded[1].result, u("پيگيري"));

    // The daily notes show every row of the date but replace only the rows without a kind.
    EXPECT_EQ(load_register_day(conn(), 1, register_kind::notes, day).size(), 5u);
    save_register_day(conn(), 1, register_kind::notes, day, {}, 7, u("منشي"));
    EXPECT_EQ(rows(QStringLiteral("no_sanad IS NULL")), 0);
    EXPECT_EQ(rows(QStringLiteral("company = 1 AND \"date\" = ?"), {day}), 4);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_control")).toInt(), 2);
}

TEST_P(day_register_test, the_screen_saves_the_chosen_day_and_never_over_a_month_it_left) {
    scripted_prompts said;
    session_state& s = current_session();
    s.conn = &conn();
    s.company = 1;
    s.fiscal_year = 1402;
    s.today = QStringLiteral("1403/07/15");
    s.user_serial = 7;
    s.user_name = u("منشي");
    s.rights = {QStringLiteral("MENU_MONSHI_UPDATEABLE")};
    add(1, QStringLiteral("1402/07/15"), u("تماس امروز"));
    {
        day_register_screen screen(*register_screen_of(QStringLiteral("monshi_rozaneh_in")));
        screen.choose_day(15);
        auto* entries = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid2"));
        ASSERT_NE(entries, nullptr);
        ASSERT_EQ(entries->row_count(), 1) << "today's month and day in the fiscal year";
        EXPECT_EQ(screen.label_text(), u("15 مهر"));
        entries->add_row({u("تماس دوم"), QStringLiteral("11:00"), QString(), QString(), QString(), QString(), QString()});
        EXPECT_TRUE(screen.save());
        EXPECT_EQ(rows(QStringLiteral("\"date\" = '1402/07/15' AND no_sanad = 1")), 2);

        screen.step_month(+1);
        EXPECT_EQ(entries->row_count(), 0);
        EXPECT_FALSE(screen.save());
        EXPECT_EQ(said.messages.value(0), u(" لطفا تاريخ را انتخاب نماييد .... ثبت امكان پذير نيست "));
        EXPECT_EQ(rows(QStringLiteral("\"date\" = '1402/07/15' AND no_sanad = 1")), 2) << "the day left keeps its rows";
        screen.choose_day(0);
        EXPECT_FALSE(screen.save());
    }
    s.rights.clear();
    day_register_screen readonly(*register_screen_of(QStringLiteral("monshi_gharar")));
    EXPECT_FALSE(readonly.findChild<QPushButton*>(QStringLiteral("m_update"))->isEnabled());
    EXPECT_TRUE(said.errors.isEmpty());
    s.conn = nullptr;
}

ZAVLIN_BOTH_BACKENDS(day_register_test);
