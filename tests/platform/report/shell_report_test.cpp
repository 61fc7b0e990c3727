/*
 * Tests the parts of report printing that need no window: stored print settings, preparing a
 * layout for printing, number and paper rules, layout files, exports, saved reports and the
 * hand-over folder. Database tests create their tables first and then go through the store or the
 * layout loader, which also writes its result into a session. File tests work in a temporary
 * folder and compare whole folder listings, so that a file left behind fails them as surely as a
 * missing one. Session and report fonts are shared by the whole process, so tests that change them
 * put them back at the end.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSettings>
#include <QTemporaryDir>

#include "library/report_layout_setup.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/report/layout_store.h"
#include "platform/report/report_exports.h"
#include "platform/report/report_fonts.h"
#include "platform/report/report_run.h"
#include "sample_layouts.h"
#include "shell/report/automation_queries.h"
#include "shell/report/layout_file_rules.h"
#include "shell/report/printer_driver_rules.h"
#include "shell/report/printer_driver_store.h"
#include "shell/report/report_export_rules.h"
#include "test_db.h"

namespace {

// Called first by each database test of this suite. The two name columns are not null with an
// empty default, which lets a test insert a row without naming them all, while margins and sizes
// may be null.
void create_tables(db::connection& c) {
    c.exec_script(QStringLiteral(
        "CREATE TABLE \"printer_driver\" (\"printer_no_form\" int, \"printer_no_paper\" int, \"printer_topmargin\" "
        "int, "
        "\"printer_bottommargin\" int, \"printer_leftmargin\" int, \"printer_rightmargin\" int, \"printer_height\" "
        "int, "
        "\"printer_width\" int, \"report_name\" varchar(50) not null default '', \"carbar_name\" varchar(50) not null "
        "default '', \"print_date_time\" int, \"company\" smallint);\n"
        "CREATE TABLE \"dabir_adari\" (\"company\" smallint, \"name\" varchar(50), \"active\" smallint);\n"));
}

class printer_driver_store_test : public test_db::backend_test {};

// Company and name together identify a row. The name is matched without regard to case or
// surrounding spaces, so three saves leave two rows.
TEST_P(printer_driver_store_test, a_save_replaces_the_row_of_its_company_and_name) {
    create_tables(conn());
    print_settings p;
    p.no_form = 1;
    p.no_paper = 256;
    p.top_margin = 12;
    p.width = 8000;
    p.height = 5000;
    p.hide_date_time = 1;
    printer_driver_store::save_row(conn(), 1, QStringLiteral("sale_book_bazar_rep"), p);
    // Same name, other company: this default row must neither replace the first nor be touched by
    // the third save.
    printer_driver_store::save_row(conn(), 2, QStringLiteral("sale_book_bazar_rep"), print_settings{});
    p.top_margin = 40;
    printer_driver_store::save_row(conn(), 1, QStringLiteral(" SALE_BOOK_BAZAR_REP "), p);  // same row, other case
    // One row for each company; a third would mean that the padded, upper-case name was taken for
    // a new one.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT count(*) FROM \"printer_driver\"")).toInt(), 2);
    auto back = printer_driver_store::read_row(conn(), 1, QStringLiteral("Sale_Book_Bazar_REP"));
    ASSERT_TRUE(back.has_value());
    // Compares the whole settings object, so both the changed top margin of 40 and the fields that
    // stayed the same must come back.
    EXPECT_EQ(*back, p);
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT \"carbar_name\" FROM \"printer_driver\" WHERE \"company\" = 1"))
                  .toString(),
              QString());
    // A company without a row gets no value here. Falling back to other settings is not the
    // business of read_row.
    EXPECT_FALSE(printer_driver_store::read_row(conn(), 3, QStringLiteral("sale_book_bazar_rep")).has_value());
}

// The deletion takes no company, so the rows are spread over three of them to show that it reaches
// each one.
TEST_P(printer_driver_store_test, rows_with_margins_out_of_range_go_for_every_company) {
    create_tables(conn());
    struct row {
        int company, top, bottom, left, right;
        bool kept;
    };
    // The first row sits on both limits, 0 and 999, and stays; -1 and 1000 lie just outside. Each
    // rejected row has a single bad margin, in turn top, right and left, so one is enough to
    // remove the row.
    const row rows[] = {{1, 0, 999, 150, 150, true},
                        {1, -1, 150, 150, 150, false},
                        {2, 150, 150, 150, 1000, false},
                        {3, 150, 150, -5, 150, false},
                        {3, 150, 150, 150, 150, true}};
    // Numbers the rows "r0" to "r4". It has to start again at 0 before the second loop so that
    // each name meets its own expectation.
    int n = 0;
    for (const auto& r : rows)
        conn().exec(
            QStringLiteral(
                "INSERT INTO \"printer_driver\" (\"company\", \"report_name\", \"printer_topmargin\", "
                "\"printer_bottommargin\", \"printer_leftmargin\", \"printer_rightmargin\") VALUES (?, ?, ?, ?, ?, ?)"),
            {r.company, QStringLiteral("r%1").arg(n++), r.top, r.bottom, r.left, r.right});
    printer_driver_store::delete_out_of_range_rows(conn());
    n = 0;
    for (const auto& r : rows) {
        // The kept rows have null paper and size columns, and read_row must still return a value
        // for them.
        EXPECT_EQ(printer_driver_store::read_row(conn(), r.company, QStringLiteral("r%1").arg(n)).has_value(), r.kept)
            << n;
        ++n;
    }
}

TEST_P(printer_driver_store_test, automation_membership_needs_an_active_row_of_the_company) {
    create_tables(conn());
    // The parameters fill the two rows in order: the first name goes to company 1 with flag 0, the
    // second to company 2 with flag 1.
    conn().exec(
        QStringLiteral("INSERT INTO \"dabir_adari\" (\"company\", \"name\", \"active\") VALUES (1, ?, 0), (2, ?, 1)"),
        {QStringLiteral("مريم"), QStringLiteral("علي")});
    // The row with flag 0 is the one that counts as a member; the one with flag 1 does not. The
    // same name asked for in company 2 finds nothing, as membership belongs to one company.
    EXPECT_TRUE(automation_member(conn(), 1, QStringLiteral("مريم")));
    EXPECT_FALSE(automation_member(conn(), 2, QStringLiteral("مريم")));
    EXPECT_FALSE(automation_member(conn(), 2, QStringLiteral("علي")));  // disabled
    // The name has to be compared as a plain value, so text with a quote and SQL in it matches no
    // row.
    EXPECT_FALSE(automation_member(conn(), 1, QStringLiteral("' OR 1=1 --")));
}

// Loads one layout three times: with settings of its own, for a company without any, and from a
// damaged file. The order matters, because the later loads work on the .rpx file that the first
// one leaves in the folder.
TEST_P(printer_driver_store_test, a_layout_is_prepared_from_its_file_and_its_print_settings) {
    create_tables(conn());
    report::register_builtin_layout(QStringLiteral("prepared_list_REP"), list_layout);
    print_settings own;
    own.no_form = 1;
    own.no_paper = 256;
    own.width = 9000;
    own.height = 6000;
    own.top_margin = 300;
    own.left_margin = 100;
    printer_driver_store::save_row(conn(), 1, QStringLiteral("PREPARED_LIST_rep"), own);  // any case
    QTemporaryDir dir;
    // The printed layouts are set up for the session that prints, and its print settings loaded.
    session_state& s = current_session();
    // The session is shared by the process, so it is reset before use and again at the end;
    // otherwise it would keep a pointer to this test's connection.
    s = session_state{};
    s.conn = &conn();
    s.company = 1;
    s.layout_print_folder = dir.path();
    s.program_folder = dir.path();
    report::loaded_layout p = load_print_layout(QStringLiteral("prepared_list_REP"), s);
    EXPECT_TRUE(p.message.isEmpty());
    // The design itself has paper 9 and margins of 720, so these values can have come from the
    // stored row alone. The same settings must also reach the session.
    EXPECT_EQ(p.design.page.paper, 256);
    EXPECT_EQ(p.design.page.paper_width, 9000);
    EXPECT_EQ(p.design.page.margin_top, 300);
    EXPECT_EQ(p.design.page.margin_left, 100);
    EXPECT_EQ(s.print_topmargin, 300);
    // The folder started out empty: loading a built-in layout writes its file there.
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("prepared_list_REP.rpx"))));
    // Company 2 has no row of its own and no general row: the session and the page take the
    // defaults, landscape A4 with margins of 150.
    s.company = 2;
    report::loaded_layout q = load_print_layout(QStringLiteral("prepared_list_REP"), s);
    EXPECT_EQ(s.print_no_form, 2);
    EXPECT_EQ(s.print_no_paper, 9);
    EXPECT_EQ(s.print_bottommargin, 150);
    EXPECT_EQ(q.design.page.orientation, 2);
    EXPECT_EQ(q.design.page.paper, 9);
    // The design's margins are 720, so a 150 on all four sides shows that the defaults replace
    // what the layout brings along.
    for (int m : {q.design.page.margin_top, q.design.page.margin_bottom, q.design.page.margin_left,
                  q.design.page.margin_right})
        EXPECT_EQ(m, 150);
    // A corrupt copy: the built-in design with the message.
    QFile f(QDir(dir.path()).filePath(QStringLiteral("prepared_list_REP.rpx")));
    // Cuts the file down to an unfinished tag. It must be closed before the next load, or the text
    // might still sit in the buffer.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("<layout");
    f.close();
    report::loaded_layout r = load_print_layout(QStringLiteral("prepared_list_REP"), s);
    EXPECT_FALSE(r.message.isEmpty());
    // A control of list_layout, which proves that a usable design comes back together with the
    // message and not an empty one.
    EXPECT_TRUE(r.design.find_control(QStringLiteral("title")) != nullptr);
    s = session_state{};
}

// How each layout sets its page when the company stores no print settings: every layout on the
// defaults, but the monthly profit on its design and the purchase book's eighth page on the
// settings the layout before it left in the session.
TEST_P(printer_driver_store_test, layouts_without_stored_settings_print_on_the_defaults_or_their_own_set_up) {
    // The tables exist but hold no rows, so no layout can find settings of its own or general
    // ones.
    create_tables(conn());
    session_state& s = current_session();
    s = session_state{};
    s.conn = &conn();
    s.company = 1;
    const struct {
        const char* layout;
        page_set_up how;
    } cases[] = {
        {"sale_sanad_rep", page_set_up::stored_or_defaults},
        {"SALE_SOOD_MONTH_REP", page_set_up::designed},
        {"sale_sood_month_rep", page_set_up::designed},
        {"kharid_BOOK_DAF8_REP", page_set_up::as_left},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.layout);
        EXPECT_EQ(page_set_up_of(name), c.how) << c.layout;
        // What the layout printed before left in the session.
        s.print_no_form = 1;
        // Seeded again for each case, since a layout that takes the defaults overwrites the
        // session. Paper 5 and margins of 400 differ from the defaults (9 and 150) as well as from
        // the design (9 and 720), so each result shows where it came from.
        s.print_no_paper = 5;
        s.print_topmargin = s.print_bottommargin = s.print_leftmargin = s.print_rightmargin = 400;
        report::layout l = list_layout();
        // A margin found neither in the session nor in the defaults: if 77 survives, the design
        // was left alone.
        l.page.margin_top = 77;
        set_up_print_layout(name, l, s);
        switch (c.how) {
            case page_set_up::stored_or_defaults:
                EXPECT_EQ(l.page.orientation, 2) << c.layout;
                EXPECT_EQ(l.page.paper, 9) << c.layout;
                EXPECT_EQ(l.page.margin_top, 150) << c.layout;
                EXPECT_EQ(s.print_topmargin, 150) << c.layout;
                break;
            case page_set_up::designed:
                EXPECT_EQ(l.page.orientation, 1) << c.layout;
                EXPECT_EQ(l.page.margin_top, 77) << c.layout;
                EXPECT_EQ(s.print_no_paper, 5) << c.layout;  // the session's settings are left alone
                break;
            case page_set_up::as_left:
                // Paper 5 and margins of 400 are the seeded session values, carried to the page
                // unchanged.
                EXPECT_EQ(l.page.paper, 5) << c.layout;
                EXPECT_EQ(l.page.margin_top, 400) << c.layout;
                EXPECT_EQ(l.page.margin_left, 400) << c.layout;
                break;
        }
    }
    s = session_state{};
}

// TEST_P cases run only for a suite that is instantiated, and no other line here does that for
// this fixture.
ZAVLIN_BOTH_BACKENDS(printer_driver_store_test);

TEST(report_fonts_test, the_installation_setting_names_the_two_report_fonts) {
    QTemporaryDir dir;
    {
        // The inner block matters: QSettings writes its pending values at the latest when it is
        // destroyed, so the file is complete before the layout is loaded.
        QSettings ini(QDir(dir.path()).filePath(QStringLiteral("report_fonts.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("fonts/header"), QStringLiteral("Titr"));
        ini.setValue(QStringLiteral("fonts/detail"), QStringLiteral("Nazli"));
    }
    // The report fonts are shared by the process; they are kept here and put back at the end so
    // that later tests measure text with the same fonts.
    const report::report_fonts before = report::current_report_fonts();
    // A printed layout is set up with the fonts of the installation it prints in.
    report::register_builtin_layout(QStringLiteral("fonts_list_REP"), list_layout);
    session_state s;
    // Only the program folder is set, as that is where the font file lies; preparing this layout
    // has to work without a connection being assigned.
    s.program_folder = dir.path();
    load_print_layout(QStringLiteral("fonts_list_REP"), s);
    // Number 1 is the detail font and number 2 the header font, the reverse of the order in which
    // the file was written.
    EXPECT_EQ(report::report_font_family(1), QStringLiteral("Nazli"));
    EXPECT_EQ(report::report_font_family(2), QStringLiteral("Titr"));
    report::set_report_fonts(before);
}

TEST(printer_driver_rules_test, number_boxes_and_paper_list) {
    struct box_case {
        const char* text;
        bool raise;
        std::optional<int> value;
    };
    // Halves go to the even neighbour: 12.5 gives 12, 13.5 gives 14 and 1,234.5 gives 1234. With
    // raise set a negative number becomes 0, otherwise it stays, as -7 shows. An empty or blank
    // text counts as 0, whereas a number that is too large, such as 40000, gives no value at all,
    // so callers must tell 0 from nothing.
    const box_case cases[] = {{"12.5", true, 12}, {"13.5", true, 14},  {"-7", true, 0},
                              {"-7", false, -7},  {"", true, 0},       {"  ", false, 0},
                              {"40000", true, std::nullopt},
                              // a comma separates thousands: it is no decimal point and ends nothing
                              {"1,500", true, 1500}, {"1,234.5", true, 1234}, {",5", true, 5},
                              // a text that is no number is refused, not cut to its first digits
                              {"150mm", true, std::nullopt}, {"abc", true, std::nullopt},
                              {"1.2.3", true, std::nullopt}, {"1.5,0", false, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(printer_driver_rules::box_value(QString::fromLatin1(c.text), c.raise), c.value) << c.text;
    QStringList papers = printer_driver_rules::paper_entries();
    // An entry is the shown text, a tab and the paper code. The code is the position plus one, as
    // in position 8 with code 9 and position 40 with code 41, but the last entry, at position 41,
    // has code 256. The code must therefore be read from the text and not worked out from the
    // index.
    ASSERT_EQ(papers.size(), 42);
    EXPECT_EQ(papers[8], QStringLiteral("A4, 210 x 297 mm\t9"));
    EXPECT_EQ(papers[40], QStringLiteral("German Legal Fanfold, 8 1/2 x 13 in\t41"));
    EXPECT_EQ(printer_driver_rules::paper_code_of(papers.last()), 256);
    // The ending "_rep" is what makes a window a printed layout; the same kind of name without it
    // is an ordinary screen.
    EXPECT_TRUE(printer_driver_rules::is_layout_window(QStringLiteral("sale_sanad_num25_rep")));
    EXPECT_FALSE(printer_driver_rules::is_layout_window(QStringLiteral("sale_sanad")));
}

// Gives each test a temporary folder of its own, which QTemporaryDir removes with its contents
// when the fixture is destroyed.
class files_test : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // Creates the folder as well as naming it, whereas path() just builds the name.
    QString sub(const QString& name) const {
        QDir(dir.path()).mkpath(name);
        return path(name);
    }
    // Replaces whatever the file held. The file is closed when f goes out of scope, so the data is
    // on disk when the call returns. A failed open ends this helper and marks the test as failed,
    // but the test itself runs on.
    void touch(const QString& file, const QByteArray& data = "x") const {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    QTemporaryDir dir;
};

// The outcome depends on both the window name and which file is found. A plain screen name whose
// file exists only with the ending "_REP" leads to the question about deleting; a name that
// matches a file directly opens the designer.
TEST_F(files_test, designer_button_decides_by_the_active_window_and_the_files) {
    using namespace layout_file_rules;
    const QString folder = sub(QStringLiteral("layout_print"));
    // Three spellings on purpose: an ending in capitals, mixed case in name and extension, and a
    // file without the ending.
    touch(QDir(folder).filePath(QStringLiteral("sale_book_bazar_REP.rpx")));
    touch(QDir(folder).filePath(QStringLiteral("SALE_SANAD_NUM25_rep.RPX")));
    touch(QDir(folder).filePath(QStringLiteral("kharid_list.rpx")));
    struct decision_case {
        const char* window;
        designer_action action;
        const char* file;
    };
    const decision_case cases[] = {
        {"", designer_action::nothing, ""},
        {"sale_book_bazar", designer_action::ask_delete, "sale_book_bazar_REP.rpx"},
        {"sale_sanad_num25_REP", designer_action::open_designer, "SALE_SANAD_NUM25_rep.RPX"},
        {"kharid_list", designer_action::open_designer, "kharid_list.rpx"},
        {"stock_list", designer_action::no_file, ""},
        {"stock_list_REP", designer_action::no_file, ""},
    };
    for (const auto& c : cases) {
        designer_decision d = designer_button(QString::fromLatin1(c.window), folder);
        EXPECT_EQ(d.action, c.action) << c.window;
        // The file must be reported as it is spelled on disk, not as the window spells it. Where
        // there is no file, the path is empty and so is its file name.
        EXPECT_EQ(QFileInfo(d.file).fileName(), QString::fromLatin1(c.file)) << c.window;
    }
    // The ending is added just where it is missing, so a name that has it in capitals is kept as
    // it is.
    EXPECT_EQ(designer_file_name(QStringLiteral("sale_sanad_num25_REP")), QStringLiteral("sale_sanad_num25_REP.rpx"));
    EXPECT_EQ(designer_file_name(QStringLiteral("kharid_list")), QStringLiteral("kharid_list_rep.rpx"));
    // Finds SALE_SANAD_NUM25_rep.RPX although the name is given in another case, so the deletion
    // must search the folder and can't rely on the file system ignoring case.
    EXPECT_TRUE(delete_layout_file(folder, QStringLiteral("sale_sanad_num25_REP")));
    EXPECT_FALSE(delete_layout_file(folder, QStringLiteral("sale_sanad_num25_REP")));  // nothing left to delete
    EXPECT_FALSE(delete_layout_file(folder, QString()));
}

// Exports pass through one folder on the way to the destination the user picked. The checks cover
// both ends: what arrives, and what is left in between.
TEST_F(files_test, page_exports_land_in_the_destination_and_leave_the_export_folder_clean) {
    using namespace report_export_rules;
    report::report_run run(list_layout());
    // 50 rows of 345 twips need 17250, more than the 15398 that an A4 page of 16838 has between
    // its margins. The document therefore runs to a second page, which the TIFF check below counts
    // on.
    run.set_data(list_rows(50));
    const report::report_document doc = run.render();
    const QString out = sub(QStringLiteral("export_place")), dest = sub(QStringLiteral("picked"));
    const QString name = QStringLiteral("sale_list_REP");
    // A saved report shares the export folder and must survive each clean-up there.
    touch(QDir(out).filePath(QStringLiteral("kept.RDF")));
    // An older export of the same name. It has 3 bytes, so the size check below fails unless the
    // export replaces it.
    touch(QDir(dest).filePath(name + QStringLiteral(".htm")), "old");

    struct export_case {
        const char* entry;
        const char* file;
        const char* notice;
    };
    // The extension of the TIFF file is compared with its exact case, and its notice has a wording
    // of its own.
    const export_case cases[] = {{"HTML", ".htm", " ايجاد گرديد "},
                                 {"Text", ".txt", " ايجاد گرديد "},
                                 {"PDF", ".pdf", " ايجاد گرديد "},
                                 {"TIFF", ".Tiff", " فايل هاي tiff ايجاد گرديدند "}};
    for (const auto& c : cases) {
        outcome o = export_pages(QString::fromLatin1(c.entry), doc, name, out, dest);
        EXPECT_TRUE(o.ok) << c.entry << o.message.toStdString();
        EXPECT_TRUE(o.message.endsWith(QString::fromUtf8(c.notice))) << o.message.toStdString();
        QString target = QDir(dest).filePath(name + QString::fromLatin1(c.file));
        EXPECT_TRUE(QFileInfo(target).size() > 100) << c.entry;
    }
    // Only the TIFF pages and the saved report remain in the export folder.
    EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name),
              QStringList({QStringLiteral("kept.RDF"), name + QStringLiteral(".Tiff")}));
    // Both pages belong in a single file with several images, not in one file for each page.
    QImageReader tiff(QDir(dest).filePath(name + QStringLiteral(".Tiff")));
    EXPECT_EQ(tiff.imageCount(), 2);

    // A second TIFF export into another folder replaces the export folder's pages only.
    const QString dest2 = sub(QStringLiteral("picked2"));
    // Differs from the new file in case alone. On a file system that tells the two apart it would
    // remain beside the new one, so the clean-up has to ignore case.
    touch(QDir(out).filePath(name + QStringLiteral(".TIFF")), "stale");
    EXPECT_TRUE(export_pages(QStringLiteral("TIFF"), doc, name, out, dest2).ok);
    EXPECT_TRUE(QFile::exists(QDir(dest).filePath(name + QStringLiteral(".Tiff"))));
    EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name),
              QStringList({QStringLiteral("kept.RDF"), name + QStringLiteral(".Tiff")}));

    // A report without pages writes nothing and says so.
    outcome empty = export_pages(QStringLiteral("HTML"), report::report_document{}, name, out, dest2);
    EXPECT_FALSE(empty.ok);
    EXPECT_EQ(empty.message, QStringLiteral(" مشكلي وجود دارد "));
    // The two messages look alike but are not equal: the HTML one is written with the Arabic kaf,
    // the text one with the Persian kaf. The comparison is exact, so they can't be merged into one
    // constant.
    EXPECT_EQ(export_pages(QStringLiteral("Text"), report::report_document{}, name, out, dest2).message,
              QStringLiteral(" مشکلي وجود دارد "));
}

// Follows a saved report from its name to the list and back into a document, and checks that a
// name can't point outside the export folder.
TEST_F(files_test, saved_reports_are_listed_and_names_cannot_leave_the_folder) {
    using namespace report_export_rules;
    report::report_run run(list_layout());
    run.set_data(list_rows(3));
    const report::report_document doc = run.render();
    const QString out = sub(QStringLiteral("export_place"));
    // Spaces around the name are dropped, so the later save without them must meet the same file.
    outcome first = save_report(doc, out, QStringLiteral("  گزارش فروش  "));
    ASSERT_TRUE(first.ok) << first.message.toStdString();
    EXPECT_TRUE(first.message.contains(QStringLiteral("گزارش فروش.RDF ")));
    touch(QDir(out).filePath(QStringLiteral("other.rdf")));
    // A file with another extension, to show that the list filters; other.rdf shows that the
    // filter ignores case.
    touch(QDir(out).filePath(QStringLiteral("notes.txt")));
    EXPECT_TRUE(save_report(doc, out, QStringLiteral("گزارش فروش")).ok);  // replaced
    EXPECT_EQ(saved_reports(out), QStringList({QStringLiteral("other.rdf"), QStringLiteral("گزارش فروش.RDF")}));
    // Parent folders, separators of both kinds, a drive and a blank name are all refused.
    for (const char* bad : {"../escape", "a/b", "..", "c:\\x", "   "}) {
        outcome o = save_report(doc, out, QString::fromLatin1(bad));
        EXPECT_FALSE(o.ok) << bad;
    }
    // This is where "../escape" would have landed: one level above the export folder.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("escape.RDF"))));
    report::report_document back;
    // Takes the path from the outcome of the first save; the second save wrote the same document
    // to it again.
    ASSERT_TRUE(report::load_report_file(first.files[0], back));
    EXPECT_EQ(back.pages.size(), doc.pages.size());
}

// The folder holds the pages of one hand-over at a time, so whatever an earlier one left must be
// gone before the new pages arrive.
TEST_F(files_test, hand_over_empties_the_folder_before_writing_the_pages) {
    using namespace report_export_rules;
    report::report_run run(list_layout());
    run.set_data(list_rows(3));
    const QString program = sub(QStringLiteral("program"));
    // Made in advance so that an old file can be put in it.
    QDir().mkpath(hand_over_folder(program));
    touch(QDir(hand_over_folder(program)).filePath(QStringLiteral("old_REP.Tiff")));
    outcome o = hand_over_pages(run.render(), program, QStringLiteral("sale_list_REP"));
    ASSERT_TRUE(o.ok) << o.message.toStdString();
    // The whole listing is compared: the old file has to be gone and all pages have to be in one
    // file.
    EXPECT_EQ(QDir(hand_over_folder(program)).entryList(QDir::Files),
              QStringList({QStringLiteral("sale_list_REP.Tiff")}));
    EXPECT_EQ(not_member_message(QStringLiteral("مريم")),
              QStringLiteral(" امکان انتقال وجود ندارد ... کاربر مريم عضو اتوماسيون اداري نميباشد "));
}

}  // namespace
