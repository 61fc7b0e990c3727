/*
 * Feeds small setup descriptions as text to read_settings_description and compares the parsed
 * result field by field, then checks the sale_setup and kharid_setup screens that settings_file
 * returns by name. The parsing tests put their own lines after the shared constant head, so a test
 * adds just the lines it is about. An unreadable description and an unknown screen name both end
 * in std::runtime_error.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSet>
#include <stdexcept>

#include "masterdata/base_data/settings_form.h"

using namespace masterdata::base_data;

namespace {

const QString head = QStringLiteral(
    "# a screen\n"
    "screen demo_setup\n"
    "title \"عنوان \"\n"
    "pages \"صفحه اول\" \"صفحه دوم\"\n"
    "right MENU_DEMO\n"
    "size 640 480\n"
    "openers 3\n");

TEST(settings_file, reads_every_kind_of_line) {
    // A control line gives page, kind, control, column, value and caption, in that order, then
    // optional words. "1 excl add2 add_new_date 2 ... none 2" therefore means page 1, value 2 and
    // none 2.
    const settings_description d = read_settings_description(
        head + QStringLiteral("open SSCommand1 \"انواع ارز\" list_dollar\n"
                              "open SSCommand4 \"انتقال\" demo_export page 2\n"
                              "\n"
                              "1 heading - - 0 \"قاب \"\n"
                              "1 excl add2 add_new_date 2 \"تاريخ روز\" none 2\n"
                              "2 layout mform form_factor 0 \"فرم\" layouts 0 12\n"
                              "2 combo_fixed mweb web 0 \"Web Service\" items \"|شرکت 1|شرکت 2\"\n"),
        QStringLiteral("demo"));
    EXPECT_EQ(d.name, QStringLiteral("demo_setup"));
    EXPECT_EQ(d.title, QStringLiteral("عنوان "));
    EXPECT_EQ(d.pages, (QStringList{QStringLiteral("صفحه اول"), QStringLiteral("صفحه دوم")}));
    EXPECT_EQ(d.right, QStringLiteral("MENU_DEMO"));
    EXPECT_EQ(d.size, QSize(640, 480));
    EXPECT_EQ(d.opener_columns, 3);
    ASSERT_EQ(d.openers.size(), 2u);
    EXPECT_EQ(d.openers[0], std::make_tuple(QStringLiteral("SSCommand1"), QStringLiteral("انواع ارز"),
                                            QStringLiteral("list_dollar")));
    EXPECT_EQ(d.opener_pages.value(QStringLiteral("SSCommand1")), 0);  // below the pages
    EXPECT_EQ(d.opener_pages.value(QStringLiteral("SSCommand4")), 2);
    ASSERT_EQ(d.controls.size(), 4u);
    const setup_control& caption = d.controls[0];
    EXPECT_EQ(caption.kind, setup_control::heading);
    // A "-" in the line stands for an empty name, so this heading has neither control nor column.
    EXPECT_TRUE(caption.control.isEmpty());
    EXPECT_TRUE(caption.column.isEmpty());
    EXPECT_EQ(caption.caption, QStringLiteral("قاب "));
    const setup_control& excl = d.controls[1];
    EXPECT_EQ(excl.kind, setup_control::excl);
    EXPECT_EQ(excl.control, QStringLiteral("add2"));
    EXPECT_EQ(excl.column, QStringLiteral("add_new_date"));
    EXPECT_EQ(excl.value, 2);
    EXPECT_EQ(excl.none, 2);
    EXPECT_EQ(d.controls[2].page, 2);
    // The numbers after "layouts" become the items: 0 and 12 give two entries joined by a bar.
    EXPECT_EQ(d.controls[2].items, QStringLiteral("شماره 0|شماره 12"));
    // The text after "items" is taken as written. Its leading bar stays and makes the first entry
    // an empty one.
    EXPECT_EQ(d.controls[3].items, QStringLiteral("|شرکت 1|شرکت 2"));
}

// The second box of the new-invoice date and of the report dates is ticked for every stored
// value but the first box's, so that a value outside the pair still shows a choice.
// The sales and the purchase settings screens alike.
TEST(settings_file, the_fallback_box_of_a_pair_takes_every_other_value) {
    for (const char* screen : {"sale_setup", "kharid_setup"}) {
        const settings_description& d = settings_file(QString::fromLatin1(screen));
        // An unknown name is reported and answered with a default control, so the remaining cases
        // still run.
        const auto control = [&](const char* name) {
            for (const setup_control& c : d.controls)
                if (c.control == QLatin1String(name)) return c;
            ADD_FAILURE() << screen << " " << name;
            return setup_control{};
        };
        // A stored 1 ticks the first box alone. The other values tried, 0, 2, 3 and 7, tick the
        // second alone, so no case leaves the pair without a tick.
        const struct {
            const char *first, *second;
            int stored;
            bool first_ticked, second_ticked;
        } cases[] = {
            {"add_new_date1", "add_new_date2", 1, true, false}, {"add_new_date1", "add_new_date2", 2, false, true},
            {"add_new_date1", "add_new_date2", 0, false, true}, {"add_new_date1", "add_new_date2", 7, false, true},
            {"date_report1", "date_report2", 1, true, false},   {"date_report1", "date_report2", 0, false, true},
            {"date_report1", "date_report2", 3, false, true},
        };
        for (const auto& t : cases) {
            // New boxes for each case, so that no tick is carried over from the one before.
            QCheckBox first, second;
            show_setting(control(t.first), &first, t.stored);
            show_setting(control(t.second), &second, t.stored);
            EXPECT_EQ(first.isChecked(), t.first_ticked) << screen << " " << t.first << " " << t.stored;
            EXPECT_EQ(second.isChecked(), t.second_ticked) << screen << " " << t.second << " " << t.stored;
        }
    }
}

TEST(settings_file, refuses_a_line_it_cannot_read) {
    const char* const bad[] = {
        "1 spinner a a 0 \"x\"",           // no such kind
        "3 check a a 0 \"x\"",             // no such page
        "1 check a a 0 \"x",               // a quote left open
        "1 number a a zero \"x\"",         // not a number
        "1 check a a 0 \"x\" colour red",  // unknown word
        "1 check a a 0",                   // too few words
        "size 640",                        // too few words
        "open SSCommand1 \"x\"",           // too few words
        "open SSCommand1 \"x\" s page 3",  // no such page
        "open SSCommand1 \"x\" s side 1",  // unknown word
        "colour red",                      // unknown line
    };
    for (const char* line : bad) {
        try {
            read_settings_description(head + QString::fromUtf8(line), QStringLiteral("demo"));
            // Reached when the reader accepted the line. The failure is noted and the loop goes on
            // to the remaining lines.
            ADD_FAILURE() << "read: " << line;
        } catch (const std::runtime_error& e) {
            // The message names the file and the line.
            EXPECT_TRUE(QString::fromStdString(e.what()).startsWith(QStringLiteral("demo:8:"))) << e.what();
        }
    }
}

TEST(settings_file, compiled_in_screens_have_one_control_a_name) {
    for (const char* name : {"sale_setup", "kharid_setup"}) {
        const settings_description& d = settings_file(QString::fromLatin1(name));
        EXPECT_EQ(d.name, QString::fromLatin1(name));
        EXPECT_FALSE(d.openers.empty()) << name;
        // Controls and opener buttons share this set, so a button may not bear the name of a
        // control either.
        QSet<QString> names;
        for (const setup_control& c : d.controls) {
            if (c.control.isEmpty()) {
                EXPECT_EQ(c.kind, setup_control::heading) << name;
                continue;
            }
            EXPECT_FALSE(names.contains(c.control)) << name << " " << c.control.toStdString();
            names.insert(c.control);
        }
        for (const auto& [button, caption, screen] : d.openers) {
            EXPECT_FALSE(names.contains(button)) << name << " " << button.toStdString();
            names.insert(button);
        }
    }
    EXPECT_THROW(settings_file(QStringLiteral("no_such_setup")), std::runtime_error);
}

}  // namespace
