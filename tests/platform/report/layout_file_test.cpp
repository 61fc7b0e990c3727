/*
 * Tests layouts as files at two levels. The first tests turn layouts into XML and back in memory
 * and check that bad XML is refused with the right line. The fixture tests then go through the
 * store, which chooses between a copy in a directory and a built-in design, writes a missing copy,
 * and falls back when the copy cannot be read. Equality of whole layouts carries much of the
 * checking, so a new attribute is covered only once it takes part in that comparison and is set in
 * the sample.
 */
#include "platform/report/layout_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/report/layout_store.h"

using namespace report;

namespace {

// Sets attributes of layout, section and control to distinctive values, since one lost on the way
// would go unnoticed if it equalled its default. A new attribute belongs here too, with a value
// other than its default.
layout sample() {
    layout l;
    l.name = QStringLiteral("sample_REP");
    l.title = QStringLiteral("نمونه");
    l.page.orientation = 2;
    l.page.paper = page_settings::paper_custom;
    l.page.paper_width = 12000;
    l.page.paper_height = 9000;
    l.page.margin_left = 200;
    section s;
    s.kind = section_kind::group_header;
    s.name = QStringLiteral("GroupHeader1");
    s.height = 500;
    s.visible = false;
    s.group_by = QStringLiteral("part");
    s.keep_together = s.can_grow = s.can_shrink = true;
    control c;
    c.kind = control_kind::field;
    c.name = QStringLiteral("amount");
    c.left = 10;
    c.top = 20;
    c.width = 1300;
    c.height = 300;
    c.data_field = QStringLiteral("amount");
    c.format = QStringLiteral("###,###");
    c.summary = summary_kind::page;
    c.font = font_spec{2, QString(), 12.5, true, false};
    c.align = h_align::center;
    c.anchor_right = true;
    c.multi_line = true;
    c.border = true;
    // Quotes, angle brackets, an ampersand and an apostrophe would break the XML if the text were
    // written without escaping.
    c.text = QStringLiteral("\"جمع\" <&> '");
    s.controls.push_back(c);
    control pic;
    pic.kind = control_kind::picture;
    pic.name = QStringLiteral("Image1");
    // The image lives inside the layout, so its pixels have to pass through the XML text and
    // compare equal afterwards.
    pic.picture = QImage(8, 4, QImage::Format_ARGB32);
    pic.picture.fill(Qt::red);
    s.controls.push_back(pic);
    control bar;
    bar.kind = control_kind::barcode;
    bar.name = QStringLiteral("code");
    bar.symbology = QStringLiteral("code128");
    bar.show_barcode_text = false;
    bar.rtl = false;
    s.controls.push_back(bar);
    control line;
    line.kind = control_kind::line;
    line.name = QStringLiteral("Line1");
    line.width = 500;
    line.height = -200;  // lines may rise
    line.line_width = 30;
    s.controls.push_back(line);
    control cell;
    // The kind is left at its default here, so this control also shows that an attribute left out
    // of the file is filled in again.
    cell.name = QStringLiteral("part_name1");
    cell.edges = edge_top | edge_right;
    cell.background = QColor(192, 255, 255);
    s.controls.push_back(cell);
    l.sections.push_back(s);
    return l;
}

TEST(layout_file, every_attribute_survives_a_round_trip) {
    layout l = sample();
    layout back = read_layout(write_layout(l));
    EXPECT_TRUE(back == l);
    // Defaults are left out of the file, so that a layout reads as a short text diff.
    layout plain;
    plain.sections.push_back(section{});
    plain.sections[0].controls.push_back(control{});
    QByteArray xml = write_layout(plain);
    EXPECT_FALSE(xml.contains("bold=")) << xml.constData();
    // Leaving defaults out works as long as the reader fills in the same ones; a default changed
    // on one side would show here.
    EXPECT_TRUE(read_layout(xml) == plain);
}

TEST(layout_file, a_background_is_kept_as_a_colour_and_a_box_without_one_stays_transparent) {
    const layout l = read_layout(
        "<layout name=\"x\"><section kind=\"page_header\" height=\"100\">"
        "<control kind=\"field\" name=\"head\" background=\"#FFE0C0\"/>"
        "<control kind=\"label\" name=\"plain\" border=\"true\"/></section></layout>");
    EXPECT_EQ(l.find_control(QStringLiteral("head"))->background, QColor(255, 224, 192));
    EXPECT_FALSE(l.find_control(QStringLiteral("plain"))->background.isValid());
    const QByteArray again = write_layout(l);
    // The colour is written in lower case whatever the file held: #FFE0C0 comes back as #ffe0c0.
    EXPECT_TRUE(again.contains("background=\"#ffe0c0\"")) << again.constData();
    // A single occurrence proves that the box without a background did not gain one on writing.
    EXPECT_EQ(again.count("background="), 1) << again.constData();
}

TEST(layout_file, unreadable_files_say_where) {
    struct bad_case {
        const char* xml;
        int line;
    };
    const bad_case cases[] = {
        {"<?xml version=\"1.0\"?>\n<layout name=\"x\">\n<section kind=\"detail\" height=\"1\">\n", 4},  // truncated
        {"<layout name=\"x\">\n<script>do_something()</script>\n</layout>", 2},  // data only: no scripts
        {"<layout name=\"x\">\n<section kind=\"detail\" height=\"1\">\n<control kind=\"sql\" "
         "name=\"a\"/>\n</section></layout>",
         3},
        {"<layout name=\"x\">\n<section kind=\"detail\" height=\"abc\"/>\n</layout>", 2},
        {"<layout name=\"x\"><page orientation=\"1\"/><section kind=\"detail\" height=\"10\"><control kind=\"label\" "
         "name=\"a\" size=\"0\"/></section></layout>",
         1},
        {"not xml at all", 1},
        {"<layout name=\"x\">\n<section kind=\"detail\" height=\"1\">\n<control kind=\"label\" name=\"a\" "
         "edges=\"top middle\"/>\n</section></layout>",
         3},
        {"<layout name=\"x\">\n<section kind=\"detail\" height=\"1\">\n<control kind=\"label\" name=\"a\" "
         "background=\"cyan-ish\"/>\n</section></layout>",
         3},
        {"<layout name=\"x\">\n<section kind=\"detail\" height=\"1\">\n<control kind=\"label\" name=\"a\" "
         "background=\"red\"/>\n</section></layout>",
         3},
    };
    for (const auto& c : cases) {
        try {
            read_layout(QByteArray(c.xml));
            // Reached when nothing was thrown. It records a failure without leaving the loop, so
            // the remaining cases are still tried.
            ADD_FAILURE() << "read: " << c.xml;
        } catch (const layout_error& e) {
            EXPECT_EQ(e.line(), c.line) << c.xml << " — " << e.detail().toStdString();
            EXPECT_FALSE(e.detail().isEmpty());
        }
    }
}

// Gives each test an empty directory of its own, so copies written by one cannot be found by
// another. The registered name is shared by the tests, and SetUp registers it again before each of
// them.
class layout_store_test : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        register_builtin_layout(QStringLiteral("store_test_REP"), [] {
            layout l = sample();
            // A title different from the sample's lets a test tell which source a loaded design
            // came from.
            l.title = QStringLiteral("built-in");
            return l;
        });
    }
    QString file(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QTemporaryDir dir;
};

TEST_F(layout_store_test, missing_copy_uses_the_built_in_design_and_writes_it) {
    loaded_layout l = load_layout(QStringLiteral("store_test_REP"), dir.path());
    // The flag tells where this design came from: it is false although the copy exists by the time
    // load_layout returns.
    EXPECT_FALSE(l.from_file);
    EXPECT_TRUE(l.message.isEmpty());
    EXPECT_EQ(l.design.title, QStringLiteral("built-in"));
    ASSERT_TRUE(QFile::exists(file(QStringLiteral("store_test_REP.rpx"))));
    // The written copy must hold the same design, or the next load, which takes the file, would
    // give another result than this one.
    EXPECT_TRUE(load_layout_file(l.file) == l.design);
}

TEST_F(layout_store_test, edited_copy_replaces_the_built_in_design_whatever_its_case) {
    layout edited = builtin_layout(QStringLiteral("store_test_REP"));
    edited.title = QStringLiteral("edited");
    edited.find_control(QStringLiteral("amount"))->left = 4321;
    // Saved under a name in other letter case, so on a case-sensitive file system the lookup has
    // to compare names itself instead of just opening the path.
    save_layout_file(edited, file(QStringLiteral("STORE_TEST_rep.RPX")));
    loaded_layout l = load_layout(QStringLiteral("store_test_REP"), dir.path());
    EXPECT_TRUE(l.from_file);
    EXPECT_EQ(l.design.title, QStringLiteral("edited"));
    EXPECT_EQ(l.design.find_control(QStringLiteral("AMOUNT"))->left, 4321);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // nothing written beside it
}

TEST_F(layout_store_test, corrupt_copy_falls_back_with_a_message_and_is_left_untouched) {
    // Broken in two ways: the height is no number and the text stops inside a tag.
    const QByteArray junk = "<layout name=\"store_test_REP\">\n<section kind=\"detail\" height=\"x\"";
    {
        QFile f(file(QStringLiteral("store_test_REP.rpx")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    // The block above has closed the file, so the broken bytes are on disk before the load reads
    // them.
    loaded_layout l = load_layout(QStringLiteral("store_test_REP"), dir.path());
    EXPECT_FALSE(l.from_file);
    EXPECT_EQ(l.design.title, QStringLiteral("built-in"));
    EXPECT_TRUE(l.message.contains(QStringLiteral("خوانده نشد"))) << l.message.toStdString();
    EXPECT_TRUE(l.message.contains(QStringLiteral("store_test_REP.rpx")));
    QFile f(file(QStringLiteral("store_test_REP.rpx")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The same bytes must still be there: the fallback may not write the built-in design over a
    // copy that someone could still repair.
    EXPECT_EQ(f.readAll(), junk);
}

TEST_F(layout_store_test, built_in_designs_come_from_resources_by_name_in_any_case) {
    // SetUp does not register this name, so it has to come from the resources.
    ASSERT_TRUE(has_builtin_layout(QStringLiteral("RESOURCE_SAMPLE_rep")));
    loaded_layout l = load_layout(QStringLiteral("resource_sample_REP"), dir.path());
    EXPECT_FALSE(l.from_file);
    EXPECT_EQ(l.design.page.orientation, 2);
    const control* title = l.design.find_control(QStringLiteral("title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text, QStringLiteral("صورتحساب"));
    EXPECT_TRUE(title->font.bold);
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("resource_sample_REP.rpx"))));

    // A missing copy is written under the built-in file's own name, whatever case it was asked in.
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    const loaded_layout asked = load_layout(QStringLiteral("RESOURCE_SAMPLE_rep"), other.path());
    // Comparing the whole listing shows both the spelling of the name and that no second file was
    // written.
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files), QStringList{QStringLiteral("resource_sample_REP.rpx")});
    EXPECT_EQ(QFileInfo(asked.file).fileName(), QStringLiteral("resource_sample_REP.rpx"));
}

TEST_F(layout_store_test, unknown_layout_is_an_error) {
    // With neither a copy nor a built-in design there is nothing to fall back on, so this throws
    // where a corrupt copy just sets a message.
    EXPECT_THROW(load_layout(QStringLiteral("no_such_REP"), dir.path()), layout_error);
}

}  // namespace
