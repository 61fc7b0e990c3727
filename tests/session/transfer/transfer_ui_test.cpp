// The three transfer screens driven as a person drives them, with scripted answers: their
// refusals of a bad target, the groups' grid and a whole run into a new fiscal year.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "library/scripted_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/lookup_combo.h"
#include "progress_watch.h"
#include "session/transfer/new_server.h"
#include "session/transfer/new_year.h"
#include "session/transfer/new_year_company.h"
#include "session/transfer/transfer_rules.h"
#include "session/transfer/transfer_store.h"
#include "stop_press.h"
#include "transfer_fixture.h"

using namespace session::transfer;

namespace {

// A session on SQLite in fiscal year 1403, company 1, with the right that governs the transfers.
class transfer_screens : public testing::Test {
protected:
    void SetUp() override {
        conn_ = create_year(server_.params(), 1403);
        transfer_test::build_schema(*conn_);
        conn_->exec(QStringLiteral(R"(INSERT INTO "company" ("serial", "name") VALUES (1, ?), (2, ?))"),
                    {QStringLiteral("شرکت نمونه"), QStringLiteral("شعبه")});
        transfer_test::seed_company(*conn_, 1, QStringLiteral("الف"));
        s_.conn = conn_.get();
        s_.server_name = server_.params().folder;
        s_.program_folder = server_.params().folder;
        s_.fiscal_year = 1403;
        s_.company = 1;
        s_.user_serial = 1;
        s_.user_name = QStringLiteral("مدير");
        s_.rights = {QStringLiteral("MENU_AMKAN_NEW_YEAR")};
    }

    transfer_test::year_server server_{db::backend::sqlite};
    std::unique_ptr<db::connection> conn_;
    session_state s_;
    scripted_prompts prompts_;
};

}  // namespace

TEST_F(transfer_screens, the_year_screen_refuses_a_bad_year_and_carries_the_groups_into_a_new_one) {
    new_year screen(s_);
    EXPECT_EQ(screen.objectName(), QStringLiteral("new_year"));
    EXPECT_EQ(screen.year_box()->findText(QStringLiteral("1403")), 0);
    EXPECT_FALSE(screen.all_companies()->isChecked());

    struct bad_year {
        const char* typed;
        const char* message;
    };
    for (const bad_year& b : std::vector<bad_year>{{"", " سال مورد نظر وارد نشده است "},
                                                   {"1403", " سال مورد نظر نميتواند سال جاري باشد "}}) {
        prompts_.messages.clear();
        screen.year_box()->setEditText(QString::fromUtf8(b.typed));
        screen.run();
        EXPECT_EQ(prompts_.messages, QStringList{QString::fromUtf8(b.message)}) << b.typed;
    }

    // A new year is made only after a yes; a no leaves the server as it was.
    screen.year_box()->setEditText(QStringLiteral("1404"));
    prompts_.messages.clear();
    prompts_.answers = {false};
    screen.run();
    EXPECT_EQ(prompts_.messages, QStringList{QStringLiteral(" سال مورد نظر وجود ندارد ")});
    EXPECT_FALSE(year_exists(server_.params(), 1404));

    // Nothing chosen yet.
    prompts_.messages.clear();
    screen.run();
    EXPECT_EQ(prompts_.messages, QStringList{QStringLiteral("موردي براي انتقال انتخاب نشده است")});
    EXPECT_FALSE(year_exists(server_.params(), 1404));

    screen.select_all();
    EXPECT_EQ(screen.grid()->row_count(), 54);
    prompts_.answers = {false};  // the delete question answered no
    screen.grid()->set_current(0, QStringLiteral("list1"));
    screen.delete_rows();
    EXPECT_EQ(screen.grid()->row_count(), 54);
    screen.grid()->clear_rows();
    for (const QString& key : transfer_test::base_group_keys()) screen.add_group(key);

    prompts_.questions.clear();
    screen.run();  // yes to the creation and to both questions
    ASSERT_EQ(prompts_.questions.size(), 3);
    EXPECT_TRUE(prompts_.questions[1].startsWith(QStringLiteral("انتقال اطلاعات ممكن است صدمات جبران ناپذيري")));
    EXPECT_EQ(prompts_.notices, QStringList{QStringLiteral("انتقال موارد انتخاب شده از اطلاعات پايه صورت گرفت")});
    auto target = db::connection::open(server_.params().for_year(1404));
    EXPECT_EQ(transfer_test::snapshot(*target, QStringLiteral("file_person"), 1),
              transfer_test::snapshot(*conn_, QStringLiteral("file_person"), 1));
    EXPECT_EQ(transfer_test::count(*conn_, QStringLiteral("carbar_control"), QStringLiteral(R"("attach" = ?)"),
                                   {QStringLiteral(" انتقال اطلاعات كد شركت و سال فعال از 1 - 1403 به كد شركت و سال 1 - 1404")}),
              1);
}

TEST_F(transfer_screens, the_company_screen_refuses_its_own_company_and_an_empty_grid) {
    new_year_company screen(s_);
    screen.run();
    EXPECT_EQ(prompts_.messages, QStringList{QStringLiteral("شركت مورد نظر وارد نشده است")});
    ASSERT_TRUE(screen.choose_company(1));
    prompts_.messages.clear();
    screen.run();
    EXPECT_EQ(prompts_.messages, QStringList{QStringLiteral("شركت مورد نظر نميتواند شركت جاري باشد")});
    EXPECT_TRUE(prompts_.questions.isEmpty());

    ASSERT_TRUE(screen.choose_company(2));
    prompts_.messages.clear();
    screen.run();
    // The first question comes before the grid is looked at.
    EXPECT_EQ(prompts_.questions.size(), 1);
    EXPECT_EQ(prompts_.messages, QStringList{QStringLiteral("موردي براي انتقال انتخاب نشده است")});

    screen.add_group(QStringLiteral("center"));
    screen.run();
    EXPECT_EQ(transfer_test::count(*conn_, QStringLiteral("center"), QStringLiteral(R"("company" = 2)")), 1);
}

// Read and answered as a clerk does, who takes a moment over each question and the result: no
// progress window covers them (the copy's window used to stay over its result).
TEST_F(transfer_screens, the_copy_says_its_result_after_its_progress_window_is_gone) {
    new_year screen(s_);
    screen.year_box()->setEditText(QStringLiteral("1404"));
    for (const QString& key : transfer_test::base_group_keys()) screen.add_group(key);
    unhurried_prompts<scripted_prompts> slow;
    screen.run();
    EXPECT_EQ(slow.questions.size(), 3);
    EXPECT_EQ(slow.notices, QStringList{QStringLiteral("انتقال موارد انتخاب شده از اطلاعات پايه صورت گرفت")});
    EXPECT_EQ(slow.covered, QStringList());
    EXPECT_FALSE(progress_window_shown());
}

TEST_F(transfer_screens, a_stopped_copy_says_so_and_leaves_the_target_as_it_was) {
    const QString stopped = QStringLiteral(" انتقال اطلاعات متوقف گرديد و هيچ تغييري ذخيره نشد ");
    // Into a new fiscal year: the year made for the copy is removed again.
    {
        new_year screen(s_);
        screen.year_box()->setEditText(QStringLiteral("1404"));
        for (const QString& key : transfer_test::base_group_keys()) screen.add_group(key);
        press_stop_when_shown();
        screen.run();
        EXPECT_EQ(prompts_.messages, QStringList{stopped});
        EXPECT_TRUE(prompts_.notices.isEmpty());
        EXPECT_FALSE(year_exists(server_.params(), 1404));
        EXPECT_TRUE(screen.isEnabled());
    }
    // Into another company of the same database: nothing of company 2 is written, nor the audit row.
    prompts_.messages.clear();
    new_year_company screen(s_);
    ASSERT_TRUE(screen.choose_company(2));
    for (const QString& key : transfer_test::base_group_keys()) screen.add_group(key);
    const int audits = transfer_test::count(*conn_, QStringLiteral("carbar_control"), QStringLiteral("1 = 1"));
    press_stop_when_shown();
    screen.run();
    EXPECT_EQ(prompts_.messages, QStringList{stopped});
    EXPECT_EQ(transfer_test::count(*conn_, QStringLiteral("file_person"), QStringLiteral(R"("company" = 2)")), 0);
    EXPECT_EQ(transfer_test::count(*conn_, QStringLiteral("carbar_control"), QStringLiteral("1 = 1")), audits);
}

TEST_F(transfer_screens, the_server_screen_refuses_a_missing_or_own_server_and_a_missing_year) {
    new_server screen(s_);
    struct bad_target {
        QString server, year, message;
    };
    const QString other = server_.params().folder + QStringLiteral("/other");
    for (const bad_target& b : std::vector<bad_target>{
             {QString(), QString(), QStringLiteral("سرور مورد نظر وارد نشده است")},
             {s_.server_name, QStringLiteral("1404"), QStringLiteral("سرور مورد نظر نميتواند سرور جاري باشد")},
             {other, QString(), QStringLiteral("سال مورد نظر وارد نشده است")},
             {other, QStringLiteral("1404"), QStringLiteral("سال مورد نظر وجود ندارد")},
             // A server typed that the installation's settings do not name gets no login.
             {QStringLiteral("db9.example"), QStringLiteral("1404"),
              QStringLiteral("سرور مورد نظر در ليست سرورهاي برنامه ( SERVER.txt ) و تنظيمات اتصال تعريف نشده است")},
             // The session's own folder named another way is still the session's server.
             {server_.params().folder + QStringLiteral("/."), QStringLiteral("1403"),
              QStringLiteral("سرور مورد نظر نميتواند سرور جاري باشد")}}) {
        prompts_.messages.clear();
        screen.server_box()->setEditText(b.server);
        screen.year_box()->setText(b.year);
        screen.run();
        EXPECT_EQ(prompts_.messages, QStringList{b.message}) << b.server.toStdString() << " " << b.year.toStdString();
    }
    // The company list says so when the year is missing there.
    prompts_.messages.clear();
    screen.server_box()->setEditText(other);
    screen.year_box()->setText(QStringLiteral("1404"));
    screen.fill_companies();
    EXPECT_EQ(prompts_.messages, QStringList{QStringLiteral("سال مورد نظر  بر روي سرور مورد نظر وجود ندارد")});
}

// The server box lists SERVER.txt's servers but the blanks and the session's own, and starts with
// the file's first server in it only when that one is listed.
TEST_F(transfer_screens, the_server_box_starts_with_the_files_first_server_only_when_it_is_offered) {
    const QString own = s_.server_name;
    struct file_case {
        QString line, box;
        QStringList listed;
    };
    const QString db2 = QStringLiteral("db2:5433"), db3 = QStringLiteral("db3");
    for (const file_case& c : std::vector<file_case>{{own + QStringLiteral(";") + db2 + QStringLiteral(";") + db3, QString(), {db2, db3}},
                                                     {db2 + QStringLiteral(";") + own + QStringLiteral(";") + db3, db2, {db2, db3}},
                                                     {QStringLiteral(" ;") + db3, QString(), {db3}},
                                                     {own, QString(), {}}}) {
        QFile file(QDir(s_.program_folder).filePath(QStringLiteral("SERVER.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        file.write((c.line + QStringLiteral("\n1403\n30\n")).toUtf8());
        file.close();
        new_server screen(s_);
        EXPECT_EQ(screen.server_box()->currentText(), c.box) << c.line.toStdString();
        QStringList listed;
        for (int r = 0; r < screen.server_box()->rows().record_count(); ++r)
            listed << screen.server_box()->rows().text_at(r, QStringLiteral("server"));
        EXPECT_EQ(listed, c.listed) << c.line.toStdString();
    }
}

// Another installation's database is taken as it stands: the transfer builds and upgrades
// nothing there, so a group whose table is missing there is named as not transferred, while the
// other groups go through.
TEST_F(transfer_screens, the_server_screen_changes_no_schema_on_the_other_server) {
    const QString other = server_.params().folder + QStringLiteral("/other");
    ASSERT_TRUE(QDir().mkpath(other));
    auto there = create_year(other_server_params(other, s_.program_folder, 30), 1404);
    transfer_test::build_schema(*there);
    there->exec(QStringLiteral(R"(INSERT INTO "company" ("serial", "name") VALUES (5, ?))"), {QStringLiteral("شعبه دور")});
    there->exec(QStringLiteral(R"(DROP TABLE "center")"));

    new_server screen(s_);
    screen.server_box()->setEditText(other);
    screen.year_box()->setText(QStringLiteral("1404"));
    screen.fill_companies();
    ASSERT_TRUE(screen.company_list()->select_value(5));
    emit screen.company_list()->chosen(screen.company_list()->position());
    screen.add_group(QStringLiteral("center"));
    screen.add_group(QStringLiteral("file_person"));
    screen.run();

    const QString centre_label = find_group(screen_kind::server, QStringLiteral("center"))->label;
    EXPECT_TRUE(prompts_.notices.isEmpty());
    EXPECT_EQ(prompts_.messages, QStringList{QStringLiteral("بدليل بروز پاره اي اشكالات موارد فوق منتقل نگرديد") +
                                             QStringLiteral("\n\n / ") + centre_label});
    EXPECT_FALSE(there->table_exists(QStringLiteral("center")));
    EXPECT_EQ(transfer_test::count(*there, QStringLiteral("file_person"), QStringLiteral(R"("company" = 5)")), 3);
}

TEST_F(transfer_screens, without_the_right_a_screen_shows_nothing_and_refuses) {
    s_.rights.clear();
    new_year screen(s_);
    EXPECT_TRUE(screen.refused());
    EXPECT_EQ(screen.year_box()->count(), 0);
}
